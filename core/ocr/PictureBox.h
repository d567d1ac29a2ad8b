// SPDX-License-Identifier: MIT
#pragma once

// A rectangle of a picture in pixels, from its top left corner.
namespace soldaon {

struct PictureBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

}  // namespace soldaon
