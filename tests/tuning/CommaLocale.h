#pragma once

#include <locale>

// Makes a locale with ',' as decimal point and '.' grouping thousands (as German has) the
// global C++ locale for the life of the object, to show readers do not depend on it.
class CommaLocale
{
public:
    CommaLocale() : previous (std::locale::global (std::locale (std::locale::classic(), new Punctuation))) {}
    ~CommaLocale() { std::locale::global (previous); }
    CommaLocale (const CommaLocale&) = delete;
    CommaLocale& operator= (const CommaLocale&) = delete;

private:
    struct Punctuation : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    std::locale previous;
};
