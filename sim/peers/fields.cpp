/*
 * Writes the words of a script into a record at a moving offset, which an unquoted @ word sets
 * anew.
 */
#include "sim/peers/fields.h"

#include <algorithm>

#include "sim/script/values.h"

namespace sim {

void spell_into(Record& record, size_t at, const std::string& words) {
  for (const script::Word& word : script::split_words(words)) {
    Record bytes;
    if (!word.quoted && word.text.starts_with('@')) {
      const auto offset = script::parse_value("0..4096", {word.text.substr(1)});
      if (!offset) throw script::BadScript("expected an offset, not " + word.text);
      at = offset->number;
    } else if (!script::append_bytes(word, bytes)) {
      throw script::BadScript("expected a byte, a text or an @offset, not " + word.text);
    }
    // The record never shrinks, so going back overwrites in place. On an empty record, @4 and one
    // byte make five bytes.
    record.resize(std::max(record.size(), at + bytes.size()));
    for (const uint8_t byte : bytes) record[at++] = byte;
  }
}

}  // namespace sim
