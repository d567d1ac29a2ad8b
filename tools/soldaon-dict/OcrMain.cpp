// SPDX-License-Identifier: MIT
// soldaon-dict-ocr: the ocr command of soldaon-dict, run by it as a program of its own (see
// OcrProgram.h). Its first argument is the dictionary folder (empty when the command reads
// no text), the rest the command's own arguments.
#include <iostream>
#include <string>
#include <vector>

#include "platform/Utf8.h"
#include "tools/soldaon-dict/OcrCommand.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "soldaon-dict-ocr: soldaon-dict ocr가 실행하는 프로그램입니다.\n";
        return 2;
    }
    const std::u16string dir = soldaon::Utf8ToUtf16(argv[1]);
    const std::vector<std::string> args(argv + 2, argv + argc);
    return soldaon::dict::RunOcrCommand(dir, args, std::cout, std::cerr);
}
