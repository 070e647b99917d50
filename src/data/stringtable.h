#pragma once

#include <QString>

// The program's string table: numbered texts, filled by generated code while
// the program starts (src/resources/AppStrings.txt) or by whoever adds one.
// It holds no secret; credentials and pass phrases are installation settings.
class StringTable {
public:
    static constexpr int MaxLength = 255;

    StringTable() = delete;

    static void add(int number, const QString &text);
    static void remove(int number);
    // The entry's text, cut to MaxLength characters; empty when there is none.
    static QString load(int number);
};
