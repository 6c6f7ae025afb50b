// Which service an incoming set-up asks for.
#include "brm_v/appl/cc/call/etsi.h"

namespace brm::call_control {
namespace {

// Bearer capability and low layer compatibility describe rate adaption alike, in different places.
struct AdaptionFields {
  size_t user_rate, asynchronous, stop_bits, data_bits, parity;
};

constexpr AdaptionFields in_bearer{ie::bearer::user_rate, ie::bearer::asynchronous, ie::bearer::stop_bits,
                                   ie::bearer::data_bits, ie::bearer::parity};
constexpr AdaptionFields in_low_layer{ie::low_layer::user_rate, ie::low_layer::asynchronous,
                                      ie::low_layer::stop_bits, ie::low_layer::data_bits,
                                      ie::low_layer::parity};

using Verdict = std::optional<uint8_t>;

Verdict wide_band_service(uint8_t rate) {
  switch (rate) {
    case transfer_rate::k128: return service::data_128k;
    case transfer_rate::k384: return service::data_384k;
    case transfer_rate::k1536: return service::data_1536k;
    case transfer_rate::k1920: return service::data_1920k;
    default: return {};
  }
}

// Takes the parameters of a V.110 or V.120 call. Synchronous V.110 at 56 kbit/s is a service of its own.
uint8_t adapted_service(uint8_t id, IeView element, const AdaptionFields& fields, Layer1Info& layer_1) {
  layer_1.user_rate = element[fields.user_rate];
  layer_1.asynchronous = element[fields.asynchronous];
  if (id == service::v110 && layer_1.user_rate == Layer1Info::rate_56k && layer_1.asynchronous == 0) {
    return service::data_56k;
  }
  layer_1.stop_bits = element[fields.stop_bits];
  layer_1.data_bits = element[fields.data_bits];
  layer_1.parity = element[fields.parity];
  return id;
}

Verdict service_by_low_layer(IeView low_layer, Layer1Info& layer_1) {
  if (const Verdict wide_band = wide_band_service(low_layer[ie::low_layer::rate])) return wide_band;
  switch (low_layer[ie::low_layer::layer_1]) {
    case protocol::v110: return adapted_service(service::v110, low_layer, in_low_layer, layer_1);
    case protocol::v120: return adapted_service(service::v120, low_layer, in_low_layer, layer_1);
    case protocol::x31: return service::packet;
    default: return {};
  }
}

Verdict digital_service(const NsReader& set_up, Layer1Info& layer_1) {
  const IeView bearer = set_up.first(Ie::bearer);
  if (const Verdict wide_band = wide_band_service(bearer[ie::bearer::rate])) return wide_band;
  switch (bearer[ie::bearer::layer_1]) {
    case protocol::non_standard: return service::data;
    case protocol::x31: return service::packet;
    case protocol::v110: return adapted_service(service::v110, bearer, in_bearer, layer_1);
    case ie::absent:
      if (bearer[ie::bearer::layer_3] == protocol::x25) return service::packet;
      return service_by_low_layer(set_up.first(Ie::low_layer), layer_1);
    default: return {};
  }
}

uint8_t service_id(const NsReader& set_up, OfferedService& offer) {
  const uint8_t high_layer = set_up.first(Ie::high_layer)[ie::high_layer::teleservice];
  switch (set_up.first(Ie::bearer)[ie::bearer::capability]) {
    case capability::speech: return service::speech;
    case capability::audio:
      return !offer.interworking && high_layer == teleservice::fax_group_3 ? service::fax_group_3
                                                                           : service::audio;
    case capability::digital_with_tones: return service::data_with_tones;
    case capability::video: return service::video;
    case capability::digital:
      return digital_service(set_up, offer.layer_1)
          .value_or(high_layer == teleservice::fax_group_4 ? service::fax_group_4 : service::data);
    default: return service::unknown;
  }
}

}  // namespace

OfferedService ets_net_checking_service(const NsReader& set_up) {
  OfferedService offer{.layer_1 = {.protocol = set_up.first(Ie::bearer)[ie::bearer::layer_1]},
                       .interworking = set_up.has(Ie::progress)};
  offer.id = service_id(set_up, offer);
  return offer;
}

}  // namespace brm::call_control
