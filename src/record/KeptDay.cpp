/*
 * Packs a day's series, markers and game log into byte strings and reads them back, copies bonus
 * records to and from plain values, and sums a list of days or writes it as CSV. Packing goes
 * field by field through one little-endian writer, so neither struct padding nor the machine's
 * byte order reaches the bytes. Each unpacker checks the length first, then refuses the whole
 * string at the first item that fails a check, so a caller gets every item or nothing. A layout
 * change has to be made in the pack and unpack function of a pair together.
 */
#include "record/KeptDay.h"

#include "record/DayCsv.h"
#include "runtime/Text.h"

namespace pachislot {

namespace {

// Sizes in the packed bytes, not sizeof: a marker is 8 + 4 + 1 = 13, a style mark 8 + 2 + 2 + 1 =
// 13. Changing one makes strings packed earlier unreadable.
constexpr std::size_t kPointBytes = 4;
constexpr std::size_t kMarkerBytes = 13;
constexpr std::size_t kDrawBytes = 6;
constexpr std::size_t kStyleBytes = 13;

// Lowest byte first: 0x1234 in 2 bytes becomes 0x34, 0x12.
void putLittle(std::string& out, std::uint64_t value, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) {
    out += static_cast<char>((value >> (8 * i)) & 0xFFu);
  }
}

// The caller must have checked that `at + bytes` lies within `in`; the indexing does not.
std::uint64_t getLittle(std::string_view in, std::size_t at, std::size_t bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) {
    // Without the unsigned char step a byte of 0x80 or more could sign-extend and set every higher
    // bit. Widening before the shift allows the shift by 56 that an 8-byte value needs.
    value |= std::uint64_t{static_cast<unsigned char>(in[at + i])} << (8 * i);
  }
  return value;
}

// None becomes an empty field, which keeps an unknown amount apart from a real 0.
std::string optionalText(const std::optional<std::int64_t>& value) {
  return value ? integerText(*value) : std::string();
}

}  // namespace

// A field added to KeptBonus must be copied both here and in toScore, or it is lost on the way
// there and back.
KeptBonus KeptBonus::of(const Score& score) noexcept {
  KeptBonus kept;
  kept.gold = score.Gold;
  kept.tounyu = score.Tounyu;
  kept.hamari = score.Hamari;
  kept.sCounter = score.sCounter;
  kept.isBig = score.isBig;
  kept.games = score.inGames();
  kept.jacs = score.inJacs;
  kept.medals = score.Medals;
  return kept;
}

Score KeptBonus::toScore() const {
  Score score;
  score.Gold = gold;
  score.Tounyu = tounyu;
  score.Hamari = hamari;
  score.sCounter = sCounter;
  score.isBig = isBig;
  score.setInGames(games);
  score.inJacs = jacs;
  score.Medals = medals;
  return score;
}

std::string packPoints(std::span<const std::int32_t> points) {
  std::string out;
  out.reserve(points.size() * kPointBytes);
  for (const std::int32_t point : points) {
    putLittle(out, static_cast<std::uint32_t>(point), kPointBytes);
  }
  return out;
}

std::string packMarkers(std::span<const DayMarker> markers) {
  std::string out;
  out.reserve(markers.size() * kMarkerBytes);
  for (const DayMarker& marker : markers) {
    // unpackMarkers relies on this order: the game at offset 0, the net medals at 8, the kind at
    // 12.
    putLittle(out, static_cast<std::uint64_t>(marker.game), 8);
    putLittle(out, static_cast<std::uint32_t>(marker.netMedals), 4);
    out += marker.isBig ? '\1' : '\0';
  }
  return out;
}

std::optional<std::vector<std::int32_t>> unpackPoints(std::string_view bytes) {
  // An empty string passes and gives an empty list.
  if (bytes.size() % kPointBytes != 0) return std::nullopt;
  std::vector<std::int32_t> points(bytes.size() / kPointBytes);
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Going back through uint32 restores the sign: four 0xFF bytes read as 4294967295 and become
    // -1.
    points[i] = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(getLittle(bytes, i * kPointBytes, kPointBytes)));
  }
  return points;
}

std::optional<std::vector<DayMarker>> unpackMarkers(std::string_view bytes) {
  if (bytes.size() % kMarkerBytes != 0) return std::nullopt;
  std::vector<DayMarker> markers(bytes.size() / kMarkerBytes);
  for (std::size_t i = 0; i < markers.size(); ++i) {
    const std::size_t at = i * kMarkerBytes;
    const auto kind = static_cast<unsigned char>(bytes[at + 12]);
    if (kind > 1) return std::nullopt;
    markers[i].game = static_cast<std::int64_t>(getLittle(bytes, at, 8));
    markers[i].netMedals =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(getLittle(bytes, at + 8, 4)));
    markers[i].isBig = kind == 1;
  }
  return markers;
}

std::string packDraws(std::span<const DrawRecord> draws) {
  std::string out;
  out.reserve(draws.size() * kDrawBytes);
  for (const DrawRecord& draw : draws) {
    out += static_cast<char>(draw.kind);
    out += static_cast<char>(draw.role);
    putLittle(out, static_cast<std::uint16_t>(draw.bet), 2);
    putLittle(out, static_cast<std::uint16_t>(draw.paid), 2);
  }
  return out;
}

std::string packStyles(std::span<const StyleMark> styles) {
  std::string out;
  out.reserve(styles.size() * kStyleBytes);
  for (const StyleMark& mark : styles) {
    putLittle(out, static_cast<std::uint64_t>(mark.from), 8);
    putLittle(out, static_cast<std::uint16_t>(mark.style.stopRate), 2);
    putLittle(out, static_cast<std::uint16_t>(mark.style.hazushiGames), 2);
    out += mark.style.bonusConcealed ? '\1' : '\0';
  }
  return out;
}

std::optional<std::vector<DrawRecord>> unpackDraws(std::string_view bytes) {
  if (bytes.size() % kDrawBytes != 0) return std::nullopt;
  std::vector<DrawRecord> draws(bytes.size() / kDrawBytes);
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const std::size_t at = i * kDrawBytes;
    const auto kind = static_cast<unsigned char>(bytes[at]);
    const auto bet =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(getLittle(bytes, at + 2, 2)));
    const auto paid =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(getLittle(bytes, at + 4, 2)));
    // Bet and paid are already signed here, so the bytes FF FF read as -1 and are refused. The
    // kind must be checked before its cast, as drawKindWord indexes a three-word table with it.
    // The role is taken as it stands, since the length of the machine's chain is not known here.
    if (kind > static_cast<unsigned char>(DrawKind::Jac) || bet < 0 || bet > 3 || paid < 0) {
      return std::nullopt;
    }
    draws[i] = {static_cast<DrawKind>(kind), static_cast<std::uint8_t>(bytes[at + 1]), bet, paid};
  }
  return draws;
}

// `draws` is the length of the log the marks belong to, so the draws have to be unpacked first.
std::optional<std::vector<StyleMark>> unpackStyles(std::string_view bytes, std::size_t draws) {
  if (bytes.size() % kStyleBytes != 0) return std::nullopt;
  std::vector<StyleMark> styles(bytes.size() / kStyleBytes);
  for (std::size_t i = 0; i < styles.size(); ++i) {
    const std::size_t at = i * kStyleBytes;
    const std::uint64_t from = getLittle(bytes, at, 8);
    const auto rate =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(getLittle(bytes, at + 8, 2)));
    const auto hazushi =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(getLittle(bytes, at + 10, 2)));
    const auto concealed = static_cast<unsigned char>(bytes[at + 12]);
    // The first mark must start at 0 so that no draw is without a style, and each later one must
    // start after the mark before it. With 10 draws, starts of 0, 4, 9 pass, while 0, 4, 4 and 0,
    // 10 are refused.
    const bool rising = i == 0 ? from == 0 : from > styles[i - 1].from;
    if (!rising || from >= draws || rate < 0 || rate > 100 || hazushi < 0 || concealed > 1) {
      return std::nullopt;
    }
    // The start is below `draws`, itself a size_t, so the narrowing loses nothing.
    styles[i] = {static_cast<std::size_t>(from), {rate, hazushi, concealed == 1}};
  }
  return styles;
}

// 3000 games with 12 Bigs give 250.0; with no Big there is no rate rather than a division by zero.
std::optional<double> HistoryTotals::gamesPerBig() const noexcept {
  if (bigs <= 0) return std::nullopt;
  return static_cast<double>(games) / static_cast<double>(bigs);
}

std::optional<double> HistoryTotals::gamesPerReg() const noexcept {
  if (regs <= 0) return std::nullopt;
  return static_cast<double>(games) / static_cast<double>(regs);
}

HistoryTotals historyTotals(std::span<const DaySummary> days) {
  HistoryTotals totals;
  for (const DaySummary& day : days) {
    ++totals.days;
    totals.games += day.games;
    totals.bigs += day.bigs;
    totals.regs += day.regs;
    totals.netMedals += day.netMedals;
    totals.moneySpent += day.moneySpent;
    // Balances of 500, none and -200 sum to 300 with one day left out, so the total can be shown
    // as partial.
    if (day.balance) {
      totals.balance += *day.balance;
    } else {
      ++totals.daysWithoutBalance;
    }
  }
  return totals;
}

// The header's 19 names and the fields appended below must stay in the same order: 13 fixed
// columns, then one for each of the kKeptSettings chances.
std::string historyCsv(std::span<const DaySummary> days) {
  std::string out =
      "started_at,ended_at,setting,hidden,stop_rate,hazushi,exchange_rate,games,big,reg,"
      "net_medals,money_spent,balance_yen,p1,p2,p3,p4,p5,p6\n";
  for (const DaySummary& day : days) {
    const KeptPlayStyle& style = day.style;
    appendCsvField(out, day.startedAt);
    out += ',';
    appendCsvField(out, day.endedAt.value_or(std::string()));
    // The hidden column stays 1 even once the setting may be shown, so an empty setting beside a 1
    // marks a day still open to a guess.
    out += ',' + (day.settingShown() ? integerText(style.setting) : std::string());
    out += ',' + std::string(style.hidden ? "1" : "0");
    out += ',' + integerText(style.play.stopRate);
    out += ',' + (style.play.hazushi ? integerText(*style.play.hazushi) : std::string());
    out += ',' + (style.exchangeRate ? doubleText(*style.exchangeRate) : std::string());
    out += ',' + integerText(day.games);
    out += ',' + integerText(day.bigs);
    out += ',' + integerText(day.regs);
    out += ',' + integerText(day.netMedals);
    out += ',' + integerText(day.moneySpent);
    out += ',' + optionalText(day.balance);
    for (int s = 0; s < kKeptSettings; ++s) {
      // The comma is written even without an estimate, so that every row keeps its 19 fields.
      out += ',';
      if (day.estimate) out += doubleText((*day.estimate)[static_cast<std::size_t>(s)]);
    }
    out += '\n';
  }
  return out;
}

}  // namespace pachislot
