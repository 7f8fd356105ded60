// Text files as the game writes and reads them: lines of bytes ended by CR LF.
// No conversion of the bytes happens here; the save index is CP932 and its caller
// converts.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kiri {

// Creates or replaces a file; throws the platform's file-creation error when it
// cannot.
class TTextFileWriter {
public:
    explicit TTextFileWriter(const std::string& fileName);
    ~TTextFileWriter();
    TTextFileWriter(const TTextFileWriter&) = delete;
    TTextFileWriter& operator=(const TTextFileWriter&) = delete;

    // Writes the line and CR LF.
    void writeLine(std::string_view line);
    // Flushes and closes; a write that failed is reported here.
    void close();

private:
    std::string fileName_;
    std::FILE* file_;
};

// Reads lines ended by CR LF, LF or CR. Past the last line it reads empty lines,
// as the platform's line reads do at the end of a file.
class TTextFileReader {
public:
    // Throws the platform's file-open error when the file cannot be opened.
    explicit TTextFileReader(const std::string& fileName);
    ~TTextFileReader();
    TTextFileReader(const TTextFileReader&) = delete;
    TTextFileReader& operator=(const TTextFileReader&) = delete;

    bool eof() const;
    std::string readLine();

private:
    std::string fileName_;
    std::FILE* file_;
};

// "ファイル %s を作成できません": a file that could not be created or written.
std::string fileCreateMessage(const std::string& fileName);

}  // namespace kiri
