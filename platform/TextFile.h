// Bounded reading of the text files the programs take in (settings files,
// sweep files, population files): only regular files, or "-" for standard
// input, refused without blocking otherwise (a named pipe with no writer, a
// device, a folder); a size limit checked before anything is held; line ends
// of any system and a UTF-8 byte-order mark read as a user means them; and
// offending text echoed in messages cut to a readable length.
#pragma once

#include <string>

// The limits of the readers: settings and sweep files, their lines, and
// population files.
const long kSettingsFileLimit = 1L << 20;  // 1 MB
const size_t kLineLimit = 4096;
const long long kPopulationFileLimit = 2LL << 30;  // 2 GB

// Opens path for reading when it is a regular file of at most limit bytes
// ("-": standard input, whatever it is). Returns the descriptor, or -1 with
// the reason in *why ("is a named pipe, not a regular file", "is larger than
// 1 MB", the system's reason). Never blocks on a named pipe.
int OpenRegularFile(const std::string& path, long long limit, std::string* why);
// Reads the whole of such a file into *text; false with the reason in *why
// (also when standard input holds more than limit bytes).
bool ReadTextFile(const std::string& path, long long limit, std::string* text, std::string* why);

// The text with a leading UTF-8 byte-order mark dropped and every CRLF and
// lone CR line end made LF, so line numbers count as an editor shows them.
std::string NormalizedText(const std::string& text);
// Line n (1-based) that holds the first NUL byte of text, or 0 when none does.
int LineOfNul(const std::string& text);
// A text for a message, cut to 80 characters with "…" when longer (never in
// the middle of a UTF-8 character).
std::string Echo(const std::string& text);
// "a folder", "a named pipe", "a device" ...: what a file of st_mode is, for
// messages that refuse it.
const char* KindOfFile(unsigned mode);
// "1 MB", "2 GB": a limit as messages give it.
std::string SizeText(long long bytes);
