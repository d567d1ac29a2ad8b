// SPDX-License-Identifier: MIT
/* The least a start from a new process costs: a C program that prints one line and exits. */
#include <stdio.h>

int main(void) {
    puts("hello");
    return 0;
}
