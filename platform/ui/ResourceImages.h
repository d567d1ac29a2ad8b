// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QImage>

// The pictures compiled into the program, by resource number: icons (":/icons/N", PNG) and
// bitmaps (":/bitmaps/N"). A missing resource gives a null icon or image. Icons are decoded
// once and shared; call from the GUI thread.
namespace soldaon::ui {

QIcon LoadIconResource(int id);
QImage LoadBitmapResource(int id);

}  // namespace soldaon::ui
