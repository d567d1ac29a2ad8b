// SPDX-License-Identifier: MIT
// The peer of the application's start: a Qt Widgets hello-world whose window has the given
// size in pixels.   hello_window WIDTH HEIGHT
#include <QApplication>
#include <QLabel>
#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) return 2;
    QLabel label(QStringLiteral("Hello, world"));
    label.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    label.show();
    return app.exec();
}
