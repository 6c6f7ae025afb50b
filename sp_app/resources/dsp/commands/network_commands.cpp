#include "sp_app/resources/dsp/commands/network_commands.h"

#include "sp_app/resources/dsp/commands/command.h"

namespace sp {
namespace {

constexpr uint8_t ethernet_header_index = 2;
constexpr uint8_t ip_header_index = 12;

// Declare it after the command, so that the supervisor's lock covers the whole loan.
template <class Result>
class [[nodiscard]] Loan {
 public:
  Loan(Result*& pointer, Result& result) : pointer_(pointer) { pointer_ = &result; }
  ~Loan() { pointer_ = nullptr; }

 private:
  Result*& pointer_;
};

bool send_to_interface(Command& command, const char* encoder, const char* operation) {
  return command.send(" [DSP_API] %s()  Function : Fail to %s (KeepGoing=0) \n", encoder, operation);
}

constexpr uint16_t one_rule_at(uint8_t rule_index) { return rule_index << 8 | 1; }

}  // namespace

bool mm_set_ether_header_channel(DspChannel channel, const MacAddress& destination,
                                 const MacAddress& source) {
  constexpr uint8_t ipv4_ether_type[] = {0x08, 0x00};
  return Command(channel, FunctionCode::ethernet_header, ethernet_header_index)
      .words(1)
      .bytes(destination)
      .bytes(source)
      .bytes(ipv4_ether_type)
      .send(
          " [DSP_API](%2d) mm_set_ether_header_channel()  Function : Fail to Set the Ether Header for "
          "Channel(KeepGoing=0) \n",
          channel.value);
}

bool mm_set_ip_header(DspChannel channel, const IpAddress& remote, const IpAddress& own, bool flag) {
  constexpr uint8_t version_and_size = 0x45;
  constexpr uint8_t do_not_fragment = 0x40;
  constexpr uint8_t time_to_live = 128;
  constexpr uint8_t udp = 17;
  constexpr uint8_t up_to_addresses[] = {version_and_size, 0,   0, 0, 0, 0, do_not_fragment, 0,
                                         time_to_live,     udp, 0, 0};
  constexpr size_t udp_header_words = 4;
  return Command(channel, FunctionCode::ip_header, ip_header_index)
      .words(0x0100 | flag)
      .bytes(up_to_addresses)
      .bytes(own)
      .bytes(remote)
      .zero_words(udp_header_words)
      .send(
          " [DSP_API](%2d) mm_set_ip_header()  Function : Fail to Set the IP Header(nLocalIP=%d.%d.%d.%d, "
          "remote_ip_addr=%d.%d.%d.%d, KeepGoing=0) \n",
          channel.value, own[0], own[1], own[2], own[3], remote[0], remote[1], remote[2], remote[3]);
}

bool mm_nif_select(uint16_t interface, uint32_t value) {
  return send_to_interface(Command(FunctionCode::NIF_SELECT).words(interface).long_word(value),
                           "mm_nif_select", "NIF_SELECT");
}

bool mm_nif_default_dest(uint16_t interface, uint32_t destination) {
  return send_to_interface(Command(FunctionCode::NIF_DEFAULT_DEST).words(interface).long_word(destination),
                           "mm_nif_default_dest", "NIF_DEFAULT_DEST");
}

bool mm_pkt_default_dest(uint16_t interface, uint16_t packet_type, uint32_t destination) {
  return send_to_interface(
      Command(FunctionCode::PKT_DEFAULT_DEST).words(interface, packet_type).long_word(destination),
      "mm_pkt_default_dest", "PKT_DEFAULT_DEST");
}

bool mm_nif_traffic_mgmt(bool on, const std::array<uint8_t, 16>& settings) {
  return send_to_interface(Command(FunctionCode::NIF_TRAFFIC_MGMT).words(on).bytes(settings),
                           "mm_nif_traffic_mgmt", "NIF_TRAFFIC_MGMT");
}

bool mm_pkt_rule_config(uint8_t action, std::span<const PacketRule> rules) {
  Command command(FunctionCode::PKT_RULE_CONFIG);
  command.byte(rules.size()).byte(action);
  for (const PacketRule& rule : rules) {
    for (const uint16_t word : rule.head) command.words(word);
    for (const uint32_t value : rule.values) command.long_word(value);
    for (const uint16_t word : rule.tail) command.words(word);
  }
  return send_to_interface(command, "mm_pkt_rule_config", "PKT_RULE_CONFIG");
}

bool mm_nif_set_classification_mode(uint16_t mode) {
  return send_to_interface(Command(FunctionCode::SUPVSR_NIF_CLASSIFICATION_MODE).words(mode),
                           "mm_nif_set_classification_mode", "NIF_CLASSIFICATION_MODE");
}

bool mm_nif_set_classification_rule(uint8_t rule_index, const ClassificationRule& rule) {
  Command command(FunctionCode::SUPVSR_NIF_CLASSIFICATION_RULE);
  command.words(one_rule_at(rule_index)).bytes(rule.head);
  for (const uint32_t value : rule.values) command.long_word(value);
  return send_to_interface(command.bytes(rule.tail), "mm_nif_set_classification_rule",
                           "NIF_CLASSIFICATION_RULE");
}

bool mm_nif_query_classification_mode(uint16_t& result) {
  Command command(FunctionCode::SUPVSR_NIF_CLASSIFICATION_MODE, DspType::query);
  const Loan loan(pclsf_mode, result);
  return send_to_interface(command, "mm_nif_query_classification_mode", "query NIF_CLASSIFICATION_MODE");
}

bool mm_nif_query_classification_rule(uint8_t rule_index, ClassificationRule& result) {
  Command command(FunctionCode::SUPVSR_NIF_CLASSIFICATION_RULE, DspType::query);
  const Loan loan(pclsf_rule, result);
  return send_to_interface(command.words(one_rule_at(rule_index)), "mm_nif_query_classification_rule",
                           "query NIF_CLASSIFICATION_RULE");
}

bool mm_mdio_bus_write(bool suppress, uint16_t device, uint16_t address, uint16_t data) {
  return Command(FunctionCode::MDIO_BUS_WRITE)
      .words(suppress, device, address, data)
      .send(
          " [DSP_API] mm_mdio_bus_write(): Fail to MDIO_BUS_WRITE (supress=%d, dev_addr=%d, reg_addr=%d, "
          "data=%d) \n",
          suppress, device, address, data);
}

bool mm_mdio_bus_read(bool suppress, uint16_t device, uint16_t address, uint16_t& result) {
  Command command(FunctionCode::MDIO_BUS_READ);
  const Loan loan(pmdio_rd, result);
  return command.words(suppress, device, address)
      .send(" [DSP_API] mm_mdio_bus_read(): Fail to MDIO_BUS_READ (supress=%d, dev_addr=%d, reg_addr=%d) \n",
            suppress, device, address);
}

bool mm_mdio_start_autodetect() {
  return Command(FunctionCode::MDIO_START_AUTODETECT)
      .send(" [DSP_API] mm_mdio_start_autodetect(): Fail to MDIO_START_AUTODETECT \n");
}

}  // namespace sp
