#pragma once

namespace scores::codes {

// The code bytes of the score stream.
enum : unsigned char {
    version = 0x80,
    frame = 0x95,
    new_table = 0x7D,
    remember = 0x94,
    mark = 0x28,
    short_text = 0x8C,
    text = 0x58,
    huge_text = 0x8D,
    number1 = 0x4B,
    number2 = 0x4D,
    number4 = 0x4A,
    long_number = 0x8A,
    very_long_number = 0x8B,
    set_entry = 0x73,
    set_entries = 0x75,
    stop = 0x2E,
};

// Frames are closed once their body reaches this size, and names at least
// this long are written outside frames.
inline constexpr unsigned long frame_target = 65536;

// Entries per set-entries batch.
inline constexpr unsigned long batch_size = 1000;

} // namespace scores::codes
