#include "sp_app/resources/dsp/countries.h"

namespace sp {
namespace {

using enum Country;

constexpr struct {
  Country code;
  country_rec record;
} COUNTRY_SET[] = {
    {korea, {11, "KOREA"}},
    {usa, {0, "U.S.A"}},
    {uk, {1, "U.K"}},
    {austria, {7, "AUSTRIA"}},
    {denmark, {7, "DENMARK"}},
    {finland, {7, "FINLAND"}},
    {france, {7, "FRANCE"}},
    {germany, {13, "GERMANY"}},
    {holland, {7, "HOLLAND"}},
    {ireland, {7, "IRELAND"}},
    {italy, {3, "ITALY"}},
    {norway, {7, "NORWAY"}},
    {poland, {7, "POLAND"}},
    {portugal, {7, "PORTUGAL"}},
    {slovenia, {7, "SLOVENIA"}},
    {spain, {7, "SPAIN"}},
    {sweden, {7, "SWEDEN"}},
    {switzerland, {7, "SWITZERLAND"}},
    {russia, {6, "RUSSIA"}},
    {south_africa, {5, "SOUTH AFRICA"}},
    {australia, {2, "AUSTRALIA"}},
    {new_zealand, {4, "NEW ZEALAND"}},
    {brazil, {7, "BRAZIL"}},
    {argentina, {7, "ARGENTINA"}},
    {malaysia, {7, "MALAYSIA"}},
    {chile, {7, "CHILE"}},
    {china, {7, "CHINA"}},
    {belarus, {7, "BELARUS"}},
    {india, {7, "INDIA"}},
    {egypt, {7, "EGYPT"}},
    {tunisia, {7, "TUNISIA"}},
    {kuwait, {7, "KUWAIT"}},
    {jordan, {7, "JORDAN"}},
    {latvia, {7, "LATVIA"}},
    {saudi, {7, "SAUDI"}},
    {israel, {7, "ISRAEL"}},
    {singapore, {7, "SINGAPORE"}},
    {dubai, {7, "DUBAI"}},
    {srilanka, {7, "SRILANKA"}},
    {mexico, {7, "MEXICO"}},
    {panama, {7, "PANAMA"}},
    {peru, {7, "PERU"}},
    {uruguay, {7, "URUGUAY"}},
    {morocco, {7, "MOROCCO"}},
    {turkey, {7, "TURKEY"}},
};

constexpr country_rec any_other_country{7, "Default_KOREA"};

}  // namespace

const country_rec& get_country(Country country) {
  for (const auto& entry : COUNTRY_SET) {
    if (entry.code == country) return entry.record;
  }
  return any_other_country;
}

}  // namespace sp
