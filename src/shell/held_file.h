#pragma once

// A name that reaches a file this process holds open, whatever has become of the file's own name
// since: the library opens files by name only.

constexpr int HELD_FILE_NAME_SIZE = 32;

void held_file_name(int fd, char (&name)[HELD_FILE_NAME_SIZE]);
