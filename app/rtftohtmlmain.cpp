// rtftohtml IN.rtf OUT.html TITLE: the help document's web page, made at
// build time so that the two never differ.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "app/rtftohtml.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: rtftohtml IN.rtf OUT.html TITLE\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "rtftohtml: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string rtf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::ofstream out(argv[2], std::ios::binary);
    out << vantle::rtfToHtml(rtf, argv[3]);
    out.close();
    if (!out) {
        std::cerr << "rtftohtml: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
