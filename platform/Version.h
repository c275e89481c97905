// The version every program reports with --version. It comes from the project
// version in the top CMakeLists.txt, so one edit there changes them all.
#pragma once

// "1.0.0"
const char* RoduzuzVersion();
// Prints "PROGRAM (Roduzuz) VERSION" to standard output, the form help2man
// reads a program's name and version from.
void PrintVersion(const char* program);
