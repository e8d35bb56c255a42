// The VORN files as JSON text: `vorn dump` writes a file's content, `vorn
// load` writes the file back from it, byte for byte for every file the
// workbench writes (bytes after a text's terminator are written as zeros).
//
// Texts are 8-bit: a byte 0x80-0xFF is the code point U+0080-U+00FF (written
// as \u00XX), so every byte survives the round trip. Numbers of the facts
// are JSON numbers, except the infinities and NaNs, written as the texts
// "inf", "-inf", "nan" or "nan:" and the 16 hex digits of its bits.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "core/fixed.h"
#include "core/latin1.h"

namespace vs {

struct JsonKind;

// The most bytes `vorn load` reads: the JSON of the largest file the
// workbench makes (a rule index of 1,000,000 rules gives about 150 MB) with a
// wide margin.
constexpr size_t kLoadMost = size_t(1) << 30;

// The most bytes of a key quoted in a message, and of a whole message line.
constexpr size_t kKeyMost = 60;
constexpr size_t kMessageMost = 400;
// The text, cut after `most` bytes (never inside a UTF-8 sequence) and then
// followed by "... (N bytes)".
std::string Cut(std::string_view text, size_t most = kKeyMost);

// The kind of file an extension names (".vrn", ".aux", ".lse", ".siz",
// ".fac", ".typ", ".rst", ".tag", ".dde", ".var", ".ikw", ".tol"), letter
// case ignored; nullptr for any other.
const JsonKind* KindOfFile(const std::string& path);
// Its extension as listed above.
const char* KindExt(const JsonKind& kind);

using JsonSink = std::function<void(std::string_view)>;

// Writes the file's content as JSON. Reads only what the format holds, a
// record at a time: counts beyond what the file holds are capped by it.
// 0, kNotARegularFile, or errno.
int DumpFile(const std::string& path, const JsonKind& kind, const JsonSink& out);

// The file of that kind from its JSON text. A key left out takes the value
// of a new file (an empty text, 0, no items, a history length of 4; a count
// left out is the number of its items or used slots). False when the text
// does not fit the format (not JSON, an unknown key, a wrong type, a text
// longer than its field, a count that disagrees), with one line naming the
// key in error.
// Not JSON also when anything but blanks follows the value, or when the text
// holds a zero byte. Keys and texts quoted in the line are cut (Cut).
bool LoadJson(std::string_view json, const JsonKind& kind, Bytes& out, std::string& error);
// The same, the file's bytes handed to out in order as they are made (a rule
// index's records as they are parsed), so that a large file is never held
// whole; when it returns false, what out was given is no file.
using ByteSink = std::function<void(const uint8_t*, size_t)>;
bool LoadJson(std::string_view json, const JsonKind& kind, const ByteSink& out, std::string& error);

}  // namespace vs
