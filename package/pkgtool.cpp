// pkgtool: writes an installer package from files.
//   pkgtool OUT VERSION FIELD_SIZE TOTAL_SIZE NAME=FILE...
#include "PackageWriter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Reads the whole file; an empty file gives empty data and still succeeds.
bool ReadFile(const std::string& path, std::vector<uint8_t>& data)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "pkgtool: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Four fixed arguments come first; with no NAME=FILE after them, an empty entry list is handed
    // to WritePackage.
    if (argc < 5)
        return Fail("usage: pkgtool OUT VERSION FIELD_SIZE TOTAL_SIZE NAME=FILE...");
    package::Layout layout{argv[2], static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)),
                           static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10))};
    std::vector<package::Entry> entries;
    for (int i = 5; i < argc; ++i) {
        std::string nameAndFile = argv[i];
        // Split at the first '=', so the file path may itself hold '=' and NAME may be empty.
        size_t eq = nameAndFile.find('=');
        if (eq == std::string::npos)
            return Fail("not NAME=FILE: " + nameAndFile);
        package::Entry entry{nameAndFile.substr(0, eq), {}};
        if (!ReadFile(nameAndFile.substr(eq + 1), entry.data))
            return Fail("cannot read " + nameAndFile.substr(eq + 1));
        entries.push_back(std::move(entry));
    }
    std::vector<uint8_t> image;
    std::string error;
    if (!package::WritePackage(layout, entries, image, error))
        return Fail(error);
    // Opened only after WritePackage succeeded, so a refused package leaves any existing OUT as it
    // was.
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    out.close();
    // Checked after close, so a failure to open, write or flush is caught here.
    if (!out)
        return Fail(std::string("cannot write ") + argv[1]);
    return 0;
}
