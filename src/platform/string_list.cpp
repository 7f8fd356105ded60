/*
 * Loads and saves the list through the text file reader and writer, one line at a time.
 */
#include "platform/string_list.h"

#include "platform/text_file.h"

namespace kiri {

void TStringList::loadFromFile(const std::string& fileName) {
    TTextFileReader reader(fileName);
    std::vector<std::string> lines;
    while (!reader.eof()) lines.push_back(reader.readLine());
    // Assigned last, so an exception while reading leaves the old list.
    strings = std::move(lines);
}

void TStringList::saveToFile(const std::string& fileName) const {
    TTextFileWriter writer(fileName);
    for (const std::string& line : strings) writer.writeLine(line);
    writer.close();
}

}  // namespace kiri
