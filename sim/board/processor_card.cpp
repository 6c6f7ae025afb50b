#include "sim/board/processor_card.h"

#include <deque>
#include <map>
#include <utility>

#include "sim/board/board.h"
#include "sim/kernel/trace.h"
#include "sim/script/command.h"

namespace sim {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t message_size = 32;
constexpr size_t event_size = 8;
constexpr uint8_t full = 0x00;
constexpr uint8_t empty = 0xFF;
constexpr uint8_t boxless_page = 0x00;  // the page register at insertion and after a reset

// A byte of the card's memory, by its page and its offset on the bus.
using Cell = std::pair<uint8_t, uint16_t>;

struct BoxLayout {
  Cell flag;
  Cell count;
  Cell first_entry;
};

struct Layout {
  uint16_t page_register;
  BoxLayout from_sp;
  BoxLayout to_sp;
  Cell attention;
  unsigned capacity;
  unsigned entries_per_page;
};

constexpr Layout bri_layout{
    0x1000, {{0x02, 0}, {0x02, 1}, {0x02, 2}}, {{0x42, 0}, {0x42, 1}, {0x42, 2}}, {0x82, 0}, 15, 15};
constexpr Layout paged_layout{
    0x100, {{0xFF, 0xF8}, {0xFF, 0xF9}, {0x1F, 0}}, {{0xFF, 0xFA}, {0xFF, 0xFB}, {0x9F, 0}}, {0xFF, 0xFF}, 31,
    8};
constexpr Cell mode_cell{0xFF, 0xFD};

// The card's processor fills its box when the SP turns a page, and so never in the middle of a handshake.
class ProcessorCard : public Device {
 public:
  ProcessorCard(Card& card, const Layout& layout) : Device(card), layout_(layout) {}

  void post(Bytes entry, size_t size) {
    entry.resize(size);
    outbox_.push_back(std::move(entry));
  }
  void set_mode(uint8_t mode) { mode_ = mode; }
  void stall(bool stalled) { stalled_ = stalled; }
  void miscount(uint8_t count) { false_count_ = count; }

  std::optional<uint8_t> read(uint16_t offset) override {
    if (signature_page_ && offset >= 0x3F6 && offset <= 0x3FE) return 0x3FE - offset;
    const uint16_t local = offset - origin();
    if (local >= std::min<uint16_t>(layout_.page_register, 0x200)) return std::nullopt;
    return Cell{page_, local} == mode_cell ? mode_ : cell({page_, local});
  }

  void write(uint16_t offset, uint8_t value) override {
    if (offset == 0x2000) signature_page_ = value == 0x42 && &layout_ == &bri_layout;
    const uint16_t local = offset - origin();
    if (local < layout_.page_register) cell({page_, local}) = value;
    if (local == layout_.page_register) {
      page_ = value;
      fill_box();
    }
    empty_box();
  }

  // A reset clears the page register as well as the memory: until the SP selects a page again, what it
  // writes lands on a page that holds no box, and so the end of a record begun before the reset cannot fill
  // the control page.
  void reset_changed(bool /*held*/) override {
    memory_.clear();
    page_ = boxless_page;
    signature_page_ = false;
  }

 private:
  // The card's address lines are wired one place down, which moves slot 2's own address bit into the offset.
  uint16_t origin() const { return card().slot() == 2 ? 0x8000 : 0; }

  uint8_t& cell(const Cell& where) {
    return memory_.try_emplace(where.first, 0x1000, empty).first->second.at(where.second);
  }

  uint8_t* entry(const BoxLayout& box, unsigned index, size_t size) {
    const unsigned per_page = size == event_size ? layout_.capacity : layout_.entries_per_page;
    return &cell({box.first_entry.first + 0x20 * (index / per_page),
                  box.first_entry.second + index % per_page * size});
  }

  // The attention register holds 32 for messages, and else the number of line commands.
  void empty_box() {
    const BoxLayout& box = layout_.from_sp;
    if (stalled_ || cell(box.flag) != full || cell(layout_.attention) == empty) return;
    const bool messages = std::exchange(cell(layout_.attention), empty) == message_size;
    const size_t size = messages ? message_size : event_size;
    const unsigned count = cell(box.count);
    if (count == 0 || count > layout_.capacity)
      complain("card %u: a box of %u entries", card().slot(), count);

    trace("card %u takes %u", card().slot(), count);
    for (unsigned i = 0; i < std::min(count, layout_.capacity); ++i) {
      std::span<const uint8_t> bytes(entry(box, i, size), size);
      while (bytes.size() > event_size && bytes.back() == 0) bytes = bytes.first(bytes.size() - 1);
      trace("card %u %s%s", card().slot(), messages ? "gets" : "command", hex(bytes).c_str());
    }
    cell(box.flag) = empty;
  }

  void fill_box() {
    const BoxLayout& box = layout_.to_sp;
    if (outbox_.empty() || cell(box.flag) != empty) return;
    const size_t size = outbox_.front().size();
    const unsigned capacity = size == event_size ? 15 : layout_.capacity;
    unsigned count = 0;
    for (; count < capacity && !outbox_.empty() && outbox_.front().size() == size; outbox_.pop_front()) {
      std::copy_n(outbox_.front().begin(), size, entry(box, count++, size));
    }
    cell(box.count) = std::exchange(false_count_, std::nullopt).value_or(count);
    cell(box.flag) = full;
  }

  const Layout& layout_;
  std::map<uint8_t, Bytes> memory_;
  uint8_t page_ = boxless_page;
  uint8_t mode_ = 0;
  bool signature_page_ = false;
  bool stalled_ = false;
  std::optional<uint8_t> false_count_;
  std::deque<Bytes> outbox_;
};

void define(const std::string& rest, const std::string& purpose,
            const std::function<void(ProcessorCard&, const script::Arguments&)>& act) {
  script::define("card <slot:1..2> " + rest, purpose, [act](const script::Arguments& a) {
    const Card* card = board::card(a.number("slot"));
    const auto found = card ? card->find<ProcessorCard>() : std::vector<ProcessorCard*>{};
    if (found.empty()) throw script::BadScript("expected a card with a processor in that slot");
    act(*found.front(), a);
  });
}

}  // namespace

void install_processor_cards() {
  using script::Arguments;
  equip_card({"bri", "bri-fa", "bri-signature"}, [](Card& card) { card.add<ProcessorCard>(bri_layout); });
  equip_card({"t1", "t1-dual", "mgi", "mgi16", "qrx"},
             [](Card& card) { card.add<ProcessorCard>(paged_layout); });

  define("<kind:sends|event> [times <times>] <bytes:bytes>",
         "posts a message or a CAS line event in the mailbox", [](ProcessorCard& card, const Arguments& a) {
           for (uint32_t i = 0; i < a.number("times", 1); ++i) {
             card.post(a.bytes("bytes"), a.is("kind", "sends") ? message_size : event_size);
           }
         });
  define("mode <mode:hex>", "sets the mode byte of a T1/E1 card",
         [](ProcessorCard& card, const Arguments& a) { card.set_mode(a.number("mode")); });
  define("<state:stall|flow>", "makes the card stop or resume emptying its box",
         [](ProcessorCard& card, const Arguments& a) { card.stall(a.is("state", "stall")); });
  define("miscount <count:hex>", "gives the card's next box a false count",
         [](ProcessorCard& card, const Arguments& a) { card.miscount(a.number("count")); });
  define(
      "active <state:on|off>", "sets the card's activity signal",
      [](ProcessorCard& card, const Arguments& a) { card.set_signal(Signal::active, a.is("state", "on")); });
}

}  // namespace sim
