// The script's hold on a chip, which it names by either of its ports.
#include "sim/board/board.h"
#include "sim/board/duslic/chip.h"
#include "sim/script/command.h"

namespace sim::duslic {
namespace {

using script::Arguments;

// Finds the chip from the port's position on its card: position 6 belongs to place 1, since 6 / 4
// = 1, and to the module's second chip, since 6 / 2 % 2 = 1. The handler is copied into the script
// command, so it may outlive this call.
void define(const std::string& form, const std::string& purpose,
            const std::function<void(Chip&, const Arguments&)>& handler) {
  script::define("dxt <port:64..191> " + form, purpose, [=](const Arguments& a) {
    const board::LinePlace line = board::locate(a.number("port"));
    std::vector<Chip*> of_module;
    if (const Card* card = board::card(line.slot)) of_module = card->find<Chip>();
    std::erase_if(of_module, [line](const Chip* chip) { return chip->place() != line.position / 4; });
    if (of_module.empty()) throw script::BadScript("no dxt module has this port");
    // Indexing relies on the two chips being listed in the order in which install() adds them.
    handler(*of_module[line.position / 2 % 2], a);
  });
}

// Pairs bytes with the upper one first, so 12 34 becomes 0x1234. Refusing an empty list also keeps
// empty messages out of the event queue, where take_event_word() expects at least one word in
// each.
Words words_of(const std::vector<uint8_t>& bytes, size_t most) {
  if (bytes.empty() || bytes.size() % 2 != 0 || bytes.size() > 2 * most) {
    throw script::BadScript("expected 1 to " + std::to_string(most) + " whole words");
  }
  Words words;
  for (size_t at = 0; at < bytes.size(); at += 2) words.push_back(bytes[at] << 8 | bytes[at + 1]);
  return words;
}

LineEvent line_fault(const std::string& name) {
  static const std::map<std::string, LineEvent> faults{{"thermal", overheated},
                                                       {"overcurrent", over_current},
                                                       {"ground", ground_fault},
                                                       {"groundkey", ground_key},
                                                       {"linetest", line_test}};
  // Throws for an unknown name; the names have to match those in the form of the fault command.
  return faults.at(name);
}

}  // namespace

// The handlers below are written inside a member of Chip, which lets them reach its private state.
void Chip::install() {
  equip_module("dxt", [](Card& card, unsigned place) {
    for (const unsigned number : {0, 1}) card.add<Chip>(place, number);
  });

  // The revision also sets the image size that take_firmware() waits for, so it should be chosen
  // before the load.
  define("revision <code:0..3>", "chooses the revision of the port's chip; 2 unless said",
         [](Chip& chip, const Arguments& a) { chip.revision_ = a.number("code"); });
  define("fault <fault:thermal|overcurrent|ground|groundkey|linetest>", "lets the port's line suffer that",
         [](Chip& chip, const Arguments& a) {
           // The lowest bit of the port picks the channel within the chip.
           chip.channels_[a.number("port") % 2].suffer(line_fault(a.word("fault")));
         });
  define("clock fails", "makes the chip report a clock failure",
         [](Chip& chip, const Arguments&) { chip.lose_clock(); });
  define("mailbox errors <bits:hex>", "sets bits in the chip's mailbox error register",
         [](Chip& chip, const Arguments& a) { chip.flag_mailbox_errors(a.number("bits")); });
  // The words enter the queue as given, without a header being added. Repeating them more than 256
  // times with nobody reading overflows the queue and sets the overflow bit.
  define("event [times <times:1..1000>] <words:bytes>", "puts any words into the chip's event outbox",
         [](Chip& chip, const Arguments& a) {
           const Words words = words_of(a.bytes("words"), mailbox_words);
           for (unsigned n = 0; n < a.number("times", 1); ++n) chip.post_words(words);
         });

  define("restarts", "makes the chip restart by itself",
         [](Chip& chip, const Arguments&) { chip.restart(); });
  define("<failure:hangs|dies>", "makes the chip read all ones: until its next reset, or until mended",
         [](Chip& chip, const Arguments& a) {
           (a.is("failure", "dies") ? chip.faults_.dead : chip.hung_) = true;
           // The failure has to be set first, since the interrupt depends on answers(). A hang
           // ends with a reset, while dead is among the faults that outlast it.
           chip.hang();
         });
  define("firmware silent", "keeps the chip's firmware from starting",
         [](Chip& chip, const Arguments&) { chip.faults_.firmware_silent = true; });
  define("sum wrong", "makes the chip miscount the sum of its patch",
         [](Chip& chip, const Arguments&) { chip.faults_.wrong_sum = true; });
  define("replies late", "makes the chip answer reads after 20 ms",
         [](Chip& chip, const Arguments&) { chip.faults_.late_replies = true; });
  // Changes only the room reported in command_levels; take_inbox() still accepts 32 words.
  define("inbox <words:1..32>", "leaves only so many words free in the chip's command inbox",
         [](Chip& chip, const Arguments& a) { chip.faults_.inbox_room = a.number("words"); });
  define("mended", "ends the chip's lasting faults", [](Chip& chip, const Arguments&) {
    chip.faults_ = {};
    // A chip that was dead may have events waiting, so its interrupt is worked out again. A hang
    // is not among these faults and lasts until the reset.
    chip.update_interrupt();
  });
}

}  // namespace sim::duslic
