#include "tests/soak/commands.h"

#include <algorithm>
#include <array>
#include <utility>

namespace soak {
namespace {

// A record of the MP's holds its header and then the command's data, filled up with zeros to its length.
constexpr size_t data_in_record = 10;
constexpr size_t record_length = 336;
constexpr size_t length_in_record = 4;
// The options of the send forms (sim/peers/mp.cpp) take one word each.
constexpr std::array send_options{"port", "task", "len", "times", "size"};

}  // namespace

int64_t byte_value(const std::vector<sim::script::Word>& bytes, size_t at) {
  const auto value = at < bytes.size() ? sim::script::parse_value("hex", bytes[at]) : std::nullopt;
  return value ? value->number : -1;
}

bool is_for_the_line_processor(int64_t id) {
  return std::ranges::count(std::array{status_request_id, system_settings_id, configuration_id,
                                       line_processor_number_id, halt_id, console_id},
                            id) > 0;
}

std::optional<Sent> sent_by(const std::string& step) {
  const std::vector<sim::script::Word> words = sim::script::split_words(step);
  if (words.size() < 2 || words[0].text != "send") return std::nullopt;
  Sent sent{.port = 0, .plain = words[1].text != "raw"};
  std::vector<sim::script::Word> bytes;
  std::optional<sim::script::Word> size_word;
  size_t at = 2;
  for (; at < words.size() && !words[at].quoted; ++at) {
    if (std::ranges::count(send_options, words[at].text)) {
      if (words[at].text == "port" && at + 1 < words.size()) sent.port = std::stol(words[at + 1].text);
      if (words[at].text == "size" && at + 1 < words.size()) size_word = words[at + 1];
      if (words[at].text != "port") sent.plain = false;
      ++at;
    } else {
      bytes.push_back(words[at]);
    }
  }
  sent.whole = at >= words.size();
  if (words[1].text != "raw") {
    const auto id = sim::script::parse_value("id", words[1]);
    if (id) sent.id = id->first, sent.sub = id->number;
    sent.data = std::move(bytes);
    return sent;
  }
  // The record is filled up with zeros to its size; one that ends within the header is no command.
  constexpr size_t port_in_record = 2;
  constexpr size_t id_in_record = 8;
  const size_t size = size_word ? std::stoul(size_word->text) : record_length;
  if (size < data_in_record) return std::nullopt;
  const auto byte = [&](size_t offset) { return offset < bytes.size() ? byte_value(bytes, offset) : 0; };
  const int64_t low = byte(port_in_record);
  const int64_t high = byte(port_in_record + 1);
  sent.port = low < 0 || high < 0 ? -1 : low | high << 8;
  sent.id = byte(id_in_record);
  sent.sub = byte(id_in_record + 1);
  bytes.erase(bytes.begin(), bytes.begin() + std::min(bytes.size(), data_in_record));
  sent.data = std::move(bytes);
  return sent;
}

unsigned pcm_codings_taken(const std::string& step) {
  // The line processor takes a whole record that begins with the start mark and holds a command of 8 to 32
  // bytes for a port up to 1503. The length in the record's header also counts the two task bytes, which the
  // command no longer has; a shorter record is dropped whole.
  constexpr uint8_t start_mark = 0x7E;
  constexpr int64_t task_bytes = 2;
  constexpr int64_t shortest_command = 8;
  constexpr int64_t longest_command = 32;
  constexpr int64_t highest_port = 1503;
  const auto taken = [](int64_t length, int64_t port) {
    return length >= shortest_command + task_bytes && length <= longest_command + task_bytes &&
           port <= highest_port;
  };
  const auto sent = sent_by(step);
  if (!sent || sent->id != system_settings_id || sent->sub != pcm_coding) return 0;
  const std::vector<sim::script::Word> words = sim::script::split_words(step);
  std::vector<uint8_t> bytes;
  std::optional<int64_t> length;
  unsigned times = 1;
  for (size_t at = 2; at < words.size(); ++at) {
    const std::string& word = words[at].text;
    if (std::ranges::count(send_options, word) > 0 && !words[at].quoted) {
      if (at + 1 < words.size() && (word == "len" || word == "size")) length = std::stol(words[at + 1].text);
      if (at + 1 < words.size() && word == "times") times = std::stoul(words[at + 1].text);
      ++at;
    } else if (!sim::script::append_bytes(words[at], bytes)) {
      return 0;
    }
  }
  if (words[1].text != "raw")
    return taken(length.value_or(data_in_record + bytes.size()), sent->port) ? times : 0;
  // A raw record carries its own header.
  if (length.value_or(record_length) < static_cast<int64_t>(record_length)) return 0;
  bytes.resize(static_cast<size_t>(length.value_or(record_length)));
  const int64_t length_in_header = bytes[length_in_record] | bytes[length_in_record + 1] << 8;
  return bytes[0] == start_mark && taken(length_in_header, sent->port) ? 1 : 0;
}

namespace {

// The data bytes of a step that sends the MP's configuration (0A/1). None for any other step.
std::optional<std::vector<sim::script::Word>> configuration_data(const std::string& step) {
  auto sent = sent_by(step);
  if (!sent || sent->id != configuration_id || sent->sub != 1) return std::nullopt;
  return std::move(sent->data);
}

}  // namespace

bool configures(const std::string& step) { return configuration_data(step).has_value(); }

std::string keeping_trunk_options(std::string step) {
  const auto data = configuration_data(step);
  if (!data) return step;
  for (const size_t at : {3, 2}) {  // the later first, so that the earlier keeps its column
    if (byte_value(*data, at) == 1) step.replace((*data)[at].column, (*data)[at].text.size(), "00");
  }
  return step;
}

}  // namespace soak
