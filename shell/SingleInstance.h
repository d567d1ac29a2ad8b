// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <string>

#include "platform/LocalSocket.h"

class QSocketNotifier;

// One running program per user and display: the first start listens on a local socket of
// that name (in LocalSocketFolder()); a later start hands its arguments to it (HandOver) and
// ends, and the first then emits argumentsReceived, on which the window comes to the front and
// looks the text up. Only the same user's programs reach each other (LocalSocket.h).
//
// A message is the arguments, UTF-8, each ended by a zero byte, sent on one connection that
// the sender then closes; a message over kMaxMessageBytes is dropped. A socket left over by a
// program that ended without closing it is taken over.
namespace soldaon {

class SingleInstance : public QObject {
    Q_OBJECT

  public:
    // name: the socket's name; by default one per user and display (DefaultName).
    static constexpr qsizetype kMaxMessageBytes = 1 << 20;

    explicit SingleInstance(QString name = DefaultName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString DefaultName();

    // Sends arguments to a program that is already listening; true when one took them.
    bool HandOver(const QStringList& arguments) const;
    // Starts listening; false when that is not possible (the program then runs alone).
    bool Listen();

  signals:
    void argumentsReceived(const QStringList& arguments);

  private:
    void OnConnection();
    // Reads what connection has for it; emits the message at its end.
    void OnReadable(int connection, QSocketNotifier* notifier, QByteArray* message);

    std::string path_;
    LocalListener listener_;
    QSocketNotifier* incoming_ = nullptr;
};

// The text a start asks to look up: the first argument that is not an option (and not the
// value of "--scale" or of "--read"); empty when there is none.
QString LookUpArgument(const QStringList& arguments);

}  // namespace soldaon
