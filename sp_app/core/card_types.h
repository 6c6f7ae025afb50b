// The codes of cards and modules, and what each kind carries.
#pragma once

#include <cstdint>

namespace sp {

// The software card type, which the MP knows too. Module types and port kinds are codes of the same set.
enum class CardType : uint8_t {
  // Analog stations
  slc8 = 6,
  slc16 = 28,
  slac8 = 'l',
  slac16 = ';',
  slac16_variant = 'H',  // only in reports
  vinetic8 = 138,
  vinetic16 = 137,

  // Digital phones
  dli8 = 0,  // two terminals on each line
  dli16 = 23,

  // Eight analog stations, then eight digital lines
  hybrid_slc = ':',
  hybrid_slac = 'm',
  hybrid_vinetic = 139,

  // Trunks behind codecs
  qslac8 = 'a',
  qslac16 = 'S',

  // Trunks behind line registers. The plain ones have no answer or charging signals.
  loop4 = 3,
  loop4_plain = 16,
  loop6 = 19,
  loop7 = 26,
  loop8 = 12,
  loop_alarm = 2,
  loop_alarm_plain = 15,
  em4 = 7,
  em4_plain = 11,
  em3 = 14,
  did = 8,
  ground_start = 9,
  ring_down = 10,
  did_dod = 22,
  unserved4 = 1,
  unserved2 = 4,

  // Cards with a processor of their own
  bri = 13,
  bri_b = 18,
  bri_c = 21,
  rovad = '/',   // T1/E1, one span
  rovad2 = 'I',  // two spans
  mgi = 'N',
  mgi16 = ']',
  mgi_legacy = '@',
  qrx = 131,
  standalone = '>',

  // The universal card and its modules
  universal = 'k',
  dlm = 'b',  // also the board's daughter board
  slm = 'c',
  brm = 'd',
  trm = 'e',
  unserved_module = 'f',
  duslic = 'g',

  codec_legacy = 'F',
  none = 255,
};

// The hardware class: cards of one class look alike on the bus.
enum class CardClass : uint8_t {
  register_trunk = 1,
  packed_trunk = 2,  // its line registers lie one byte apart
  qslac8 = 3,
  qslac16 = 4,
  dli8 = 8,
  unserved = 9,
  dli16 = 0x12,
  rovad = 0x13,
  hybrid_slac = 0x17,
  rovad2 = 0x1A,
  standalone = 0x20,
  hybrid_vinetic = 0x2E,
  mgi_legacy = '@',
  mgi = 'A',
  mgi16 = 'B',
  qrx = 'C',
  universal = 'P',
  board = 'Q',
  station = 0x87,
  hybrid_slc = 0xEF,
  voice_mail_b = 242,
  bri = 0xF6,
  voice_mail = 248,
  voice_mail_c = 249,
  none = 255,
};

template <class Code, class... Codes>
constexpr bool is_one_of(Code code, Codes... candidates) {
  return ((code == static_cast<Code>(candidates)) || ...);
}

enum class StationFamily : uint8_t { none, slc, slac, slm, duslic, vinetic };

struct CardTraits {
  StationFamily family = StationFamily::none;
  uint8_t stations = 0;
  uint8_t digital_lines = 0;
};

constexpr CardTraits traits(CardType type) {
  using enum StationFamily;
  switch (type) {
    case CardType::slc8: return {slc, 8};
    case CardType::slc16: return {slc, 16};
    case CardType::slac8: return {slac, 8};
    case CardType::slac16: return {slac, 16};
    case CardType::vinetic8: return {vinetic, 8};
    case CardType::vinetic16: return {vinetic, 16};
    case CardType::hybrid_slc: return {slc, 8, 8};
    case CardType::hybrid_slac: return {slac, 8, 8};
    case CardType::hybrid_vinetic: return {vinetic, 8, 8};
    case CardType::dli8: return {none, 0, 8};
    case CardType::dli16: return {none, 0, 16};
    case CardType::dlm: return {none, 0, 4};
    case CardType::slm: return {slm, 4};
    case CardType::duslic: return {duslic, 4};
    default: return {};
  }
}

constexpr bool is_hybrid(CardType type) {
  return traits(type).stations > 0 && traits(type).digital_lines > 0;
}
constexpr bool is_qslac_trunk(CardType type) { return is_one_of(type, CardType::qslac8, CardType::qslac16); }

// A whole card with digital lines, hybrids included; not the module.
constexpr bool is_digital_card(CardType type) {
  return traits(type).digital_lines > 0 && type != CardType::dlm;
}

constexpr bool is_voice_mail(CardClass hardware) {
  return is_one_of(hardware, CardClass::voice_mail, CardClass::voice_mail_b, CardClass::voice_mail_c);
}

constexpr bool check_trunk(CardType type) {
  using enum CardType;
  return is_one_of(type, loop4, em4, did, ground_start, ring_down, em4_plain, loop8, em3, loop4_plain, loop6,
                   did_dod, loop7, qslac16, qslac8, trm);
}

}  // namespace sp
