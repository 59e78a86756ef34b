/*
 * Turns the bytes of a header section into a list of named values, and works out where the string
 * and handle streams of a section lie. decode_dwg_header checks the frame (start sentinel, size),
 * splits the data into streams from R2007 on, and passes the readers to HeaderDecoder, whose run()
 * files the values in DwgHeaderVars. The data carry no field names, so each value is known only by
 * its place: one read too many or too few shifts what follows in that stream. A missing section or
 * a size that does not fit gives false; later trouble gives warnings and true.
 */
#include "dwgkit/dwg_header_vars.h"

#include <cstring>

#include "dwgkit/dwg_crc.h"
#include "dwgkit/dwg_sentinels.h"

namespace dwgkit {
namespace {

const char header_section_name[] = "AcDb:Header";

// Reads variables in the order of the section and files them by name. Plain
// values come from the main data, texts from the string stream and handles
// from the handle stream (one and the same stream before R2007).
class HeaderDecoder {
 public:
  // Keeps references only, so the readers and vars must outlive the decoder. Before R2007 main and
  // handles are the same object, and reading a handle then also moves the position of the main
  // data.
  HeaderDecoder(DwgBits& main, DwgBits& handles, DwgVersion version, DwgHeaderVars& vars)
      : d_(main), h_(handles), v_(version), vars_(vars) {}

  void run();

 private:
  // The index is taken before the entry is appended, when size() is still the new entry's
  // position. The returned reference holds only until the next add(), which may move the vector's
  // storage, so callers fill the value at once. A name added twice keeps both entries in values,
  // while index points to the later one.
  DwgHeaderValue& add(const char* name, DwgHeaderValue::Kind kind) {
    vars_.index[name] = vars_.values.size();
    vars_.values.emplace_back(name, DwgHeaderValue{});
    DwgHeaderValue& value = vars_.values.back().second;
    value.kind = kind;
    return value;
  }
  void b(const char* name) { add(name, DwgHeaderValue::Kind::integer).integer = d_.b(); }
  void bs(const char* name) { add(name, DwgHeaderValue::Kind::integer).integer = d_.bs(); }
  void bl(const char* name) { add(name, DwgHeaderValue::Kind::integer).integer = d_.bl(); }
  void rc(const char* name) { add(name, DwgHeaderValue::Kind::integer).integer = d_.rc(); }
  void bd(const char* name) { add(name, DwgHeaderValue::Kind::real).x = d_.bd(); }
  // Asks the main reader in every version; from R2007 on decode_dwg_header has attached the string
  // stream to it before the decoder runs.
  void tv(const char* name) { add(name, DwgHeaderValue::Kind::text).text = d_.tv(); }
  void h(const char* name) { add(name, DwgHeaderValue::Kind::handle).handle = h_.h().handle; }
  void bd3(const char* name) {
    DwgHeaderValue& value = add(name, DwgHeaderValue::Kind::point);
    const DwgVector3 p = d_.bd3();
    value.x = p.x;
    value.y = p.y;
    value.z = p.z;
    value.dimensions = 3;
  }
  void rd2(const char* name) {
    DwgHeaderValue& value = add(name, DwgHeaderValue::Kind::point);
    d_.rd2(value.x, value.y);
    value.dimensions = 2;
  }
  void cmc(const char* name) {
    DwgHeaderValue& value = add(name, DwgHeaderValue::Kind::color);
    // The colour number is copied into integer as well, so code that looks only at numbers can use
    // a colour without its DwgColor.
    value.color = d_.cmc();
    value.integer = value.color.index;
  }
  // A julian day and the milliseconds into it, as one julian date.
  void date(const char* name) {
    // Day 2451545 with 43200000 ms, half of the 86400000 in a day, becomes 2451545.5. The day must
    // be read before the milliseconds.
    DwgHeaderValue& value = add(name, DwgHeaderValue::Kind::date);
    const int32_t day = d_.bl();
    const int32_t ms = d_.bl();
    value.x = double(day) + double(ms) / 86400000.0;
  }
  // The skip functions decode values and drop them. These encodings vary in length with their
  // content, so the position cannot simply be advanced by a fixed number of bits.
  void skip_bd(int n) {
    for (int i = 0; i < n; ++i) d_.bd();
  }
  void skip_bl(int n) {
    for (int i = 0; i < n; ++i) d_.bl();
  }
  void skip_tv(int n) {
    for (int i = 0; i < n; ++i) d_.tv();
  }
  bool at_least(DwgVersion v) const { return v_ >= v; }
  bool r13_14() const { return v_ <= DwgVersion::r14; }
  // Includes R2000, so for that version both this and at_least(r2000) hold, whereas r13_14() and
  // at_least(r2000) exclude each other.
  bool r13_15() const { return v_ <= DwgVersion::r2000; }

  void settings();
  void spaces();
  void dimension_variables();
  void handles_and_flags();
  void r2007_settings();

  DwgBits& d_;
  DwgBits& h_;
  DwgVersion v_;
  DwgHeaderVars& vars_;
};

// The order of these calls is the order of the section, and none can be moved or left out. The
// values skipped at the start get no entry in vars, but must be consumed to reach the settings.
void HeaderDecoder::run() {
  if (at_least(DwgVersion::r2013)) add("$REQUIREDVERSIONS", DwgHeaderValue::Kind::integer).integer = int64_t(d_.bll());
  skip_bd(4);
  skip_tv(4);
  skip_bl(2);
  if (r13_14()) d_.bs();
  if (v_ < DwgVersion::r2004) h("CURRENT_VIEWPORT_ENTITY_HEADER");
  settings();
  spaces();
  dimension_variables();
  handles_and_flags();
  if (at_least(DwgVersion::r2007)) r2007_settings();
}

// Fields found only in some versions sit between those common to all, which is why the lists of
// names are broken up by version tests. A new field belongs at its exact place in the sequence,
// not at the end.
void HeaderDecoder::settings() {
  b("$DIMASO");
  b("$DIMSHO");
  if (r13_14()) b("$DIMSAV");
  for (const char* name : {"$PLINEGEN", "$ORTHOMODE", "$REGENMODE", "$FILLMODE", "$QTEXTMODE", "$PSLTSCALE", "$LIMCHECK"})
    b(name);
  if (r13_14()) b("$BLIPMODE");
  // Read for its length alone: without it, each later bit of an R2004 file would be filed under
  // the name before its own.
  if (at_least(DwgVersion::r2004)) d_.b();
  for (const char* name : {"$USRTIMER", "$SKPOLY", "$ANGDIR", "$SPLFRAME"}) b(name);
  if (r13_14()) {
    b("$ATTREQ");
    b("$ATTDIA");
  }
  b("$MIRRTEXT");
  b("$WORLDVIEW");
  if (r13_14()) b("$WIREFRAME");
  b("$TILEMODE");
  b("$PLIMCHECK");
  b("$VISRETAIN");
  if (r13_14()) b("$DELOBJ");
  b("$DISPSILH");
  b("$PELLIPSE");
  bs("$PROXYGRAPHICS");
  if (r13_14()) bs("$DRAGMODE");
  for (const char* name : {"$TREEDEPTH", "$LUNITS", "$LUPREC", "$AUNITS", "$AUPREC"}) bs(name);
  if (r13_14()) bs("$OSMODE");
  bs("$ATTMODE");
  if (r13_14()) bs("$COORDS");
  bs("$PDMODE");
  if (r13_14()) bs("$PICKSTYLE");
  if (at_least(DwgVersion::r2004)) skip_bl(3);
  for (const char* name : {"$USERI1", "$USERI2", "$USERI3", "$USERI4", "$USERI5", "$SPLINESEGS", "$SURFU", "$SURFV",
                           "$SURFTYPE", "$SURFTAB1", "$SURFTAB2", "$SPLINETYPE", "$SHADEDGE", "$SHADEDIF",
                           "$UNITMODE", "$MAXACTVP", "$ISOLINES", "$CMLJUST", "$TEXTQLTY"})
    bs(name);
  for (const char* name : {"$LTSCALE", "$TEXTSIZE", "$TRACEWID", "$SKETCHINC", "$FILLETRAD", "$THICKNESS", "$ANGBASE",
                           "$PDSIZE", "$PLINEWID", "$USERR1", "$USERR2", "$USERR3", "$USERR4", "$USERR5",
                           "$CHAMFERA", "$CHAMFERB", "$CHAMFERC", "$CHAMFERD", "$FACETRES", "$CMLSCALE",
                           "$CELTSCALE"})
    bd(name);
  tv("$MENU");
  date("$TDCREATE");
  date("$TDUPDATE");
  if (at_least(DwgVersion::r2004)) skip_bl(3);
  date("$TDINDWG");
  date("$TDUSRTIMER");
  cmc("$CECOLOR");
  // The handle seed sits in the main data, not among the handles.
  add("$HANDSEED", DwgHeaderValue::Kind::handle).handle = d_.h().handle;
  h("$CLAYER");
  h("$TEXTSTYLE");
  h("$CELTYPE");
  // Handles carry no names either. Without the version test, an older file's $DIMSTYLE handle
  // would be filed as $CMATERIAL and the handles after it would slip by one.
  if (at_least(DwgVersion::r2007)) h("$CMATERIAL");
  h("$DIMSTYLE");
  h("$CMLSTYLE");
  if (at_least(DwgVersion::r2000)) bd("$PSVPSCALE");
}

void HeaderDecoder::spaces() {
  // Paper space first, then model space, each with the same run of values.
  for (int paper = 1; paper >= 0; --paper) {
    bd3(paper ? "$PINSBASE" : "$INSBASE");
    bd3(paper ? "$PEXTMIN" : "$EXTMIN");
    bd3(paper ? "$PEXTMAX" : "$EXTMAX");
    rd2(paper ? "$PLIMMIN" : "$LIMMIN");
    rd2(paper ? "$PLIMMAX" : "$LIMMAX");
    bd(paper ? "$PELEVATION" : "$ELEVATION");
    bd3(paper ? "$PUCSORG" : "$UCSORG");
    bd3(paper ? "$PUCSXDIR" : "$UCSXDIR");
    bd3(paper ? "$PUCSYDIR" : "$UCSYDIR");
    h(paper ? "$PUCSNAME" : "$UCSNAME");
    // These orthographic UCS values belong to each space's run, so they are read inside the loop,
    // twice in all.
    if (at_least(DwgVersion::r2000)) {
      h(paper ? "$PUCSORTHOREF" : "$UCSORTHOREF");
      bs(paper ? "$PUCSORTHOVIEW" : "$UCSORTHOVIEW");
      h(paper ? "$PUCSBASE" : "$UCSBASE");
      bd3(paper ? "$PUCSORGTOP" : "$UCSORGTOP");
      bd3(paper ? "$PUCSORGBOTTOM" : "$UCSORGBOTTOM");
      bd3(paper ? "$PUCSORGLEFT" : "$UCSORGLEFT");
      bd3(paper ? "$PUCSORGRIGHT" : "$UCSORGRIGHT");
      bd3(paper ? "$PUCSORGFRONT" : "$UCSORGFRONT");
      bd3(paper ? "$PUCSORGBACK" : "$UCSORGBACK");
    }
  }
  // R14 and older keep these two texts further on, in dimension_variables(); the opposite version
  // tests make sure that each file gives them once.
  if (at_least(DwgVersion::r2000)) {
    tv("$DIMPOST");
    tv("$DIMAPOST");
  }
}

// R14 and older and R2000 and later store many of the same variables at different places and in
// different widths. $DIMALTD is a raw byte in one and a bit short in the other, yet both end as
// Kind::integer. $DIMBLK differs in kind too: a text up to R14, a handle from R2000, so
// handle("$DIMBLK") gives 0 for an R14 file.
void HeaderDecoder::dimension_variables() {
  if (r13_14()) {
    for (const char* name : {"$DIMTOL", "$DIMLIM", "$DIMTIH", "$DIMTOH", "$DIMSE1", "$DIMSE2", "$DIMALT", "$DIMTOFL",
                             "$DIMSAH", "$DIMTIX", "$DIMSOXD"})
      b(name);
    rc("$DIMALTD");
    rc("$DIMZIN");
    b("$DIMSD1");
    b("$DIMSD2");
    rc("$DIMTOLJ");
    rc("$DIMJUST");
    rc("$DIMFIT");
    b("$DIMUPT");
    for (const char* name : {"$DIMTZIN", "$DIMALTZ", "$DIMALTTZ", "$DIMTAD"}) rc(name);
    for (const char* name : {"$DIMUNIT", "$DIMAUNIT", "$DIMDEC", "$DIMTDEC", "$DIMALTU", "$DIMALTTD"}) bs(name);
    h("$DIMTXSTY");
  }
  for (const char* name : {"$DIMSCALE", "$DIMASZ", "$DIMEXO", "$DIMDLI", "$DIMEXE", "$DIMRND", "$DIMDLE", "$DIMTP",
                           "$DIMTM"})
    bd(name);
  if (at_least(DwgVersion::r2007)) {
    bd("$DIMFXL");
    bd("$DIMJOGANG");
    bs("$DIMTFILL");
    cmc("$DIMTFILLCLR");
  }
  if (at_least(DwgVersion::r2000)) {
    for (const char* name : {"$DIMTOL", "$DIMLIM", "$DIMTIH", "$DIMTOH", "$DIMSE1", "$DIMSE2"}) b(name);
    bs("$DIMTAD");
    bs("$DIMZIN");
    bs("$DIMAZIN");
  }
  if (at_least(DwgVersion::r2007)) bs("$DIMARCSYM");
  for (const char* name : {"$DIMTXT", "$DIMCEN", "$DIMTSZ", "$DIMALTF", "$DIMLFAC", "$DIMTVP", "$DIMTFAC", "$DIMGAP"})
    bd(name);
  if (r13_14()) {
    for (const char* name : {"$DIMPOST", "$DIMAPOST", "$DIMBLK", "$DIMBLK1", "$DIMBLK2"}) tv(name);
  }
  if (at_least(DwgVersion::r2000)) {
    bd("$DIMALTRND");
    b("$DIMALT");
    bs("$DIMALTD");
    for (const char* name : {"$DIMTOFL", "$DIMSAH", "$DIMTIX", "$DIMSOXD"}) b(name);
  }
  cmc("$DIMCLRD");
  cmc("$DIMCLRE");
  cmc("$DIMCLRT");
  if (at_least(DwgVersion::r2000)) {
    for (const char* name : {"$DIMADEC", "$DIMDEC", "$DIMTDEC", "$DIMALTU", "$DIMALTTD", "$DIMAUNIT", "$DIMFRAC",
                             "$DIMLUNIT", "$DIMDSEP", "$DIMTMOVE", "$DIMJUST"})
      bs(name);
    b("$DIMSD1");
    b("$DIMSD2");
    for (const char* name : {"$DIMTOLJ", "$DIMTZIN", "$DIMALTZ", "$DIMALTTZ"}) bs(name);
    b("$DIMUPT");
    bs("$DIMATFIT");
  }
  if (at_least(DwgVersion::r2007)) b("$DIMFXLON");
  if (at_least(DwgVersion::r2010)) {
    b("$DIMTXTDIRECTION");
    bd("$DIMALTMZF");
    tv("$DIMALTMZS");
    bd("$DIMMZF");
    tv("$DIMMZS");
  }
  if (at_least(DwgVersion::r2000)) {
    // In R2000 and R2004 these handles lie in the main data, between the bits before them and the
    // line weights below. From R2007 they come from their own stream, where only their order among
    // the handles counts.
    for (const char* name : {"$DIMTXSTY", "$DIMLDRBLK", "$DIMBLK", "$DIMBLK1", "$DIMBLK2"}) h(name);
  }
  if (at_least(DwgVersion::r2007)) {
    for (const char* name : {"$DIMLTYPE", "$DIMLTEX1", "$DIMLTEX2"}) h(name);
  }
  if (at_least(DwgVersion::r2000)) {
    bs("$DIMLWD");
    bs("$DIMLWE");
  }
}

void HeaderDecoder::handles_and_flags() {
  for (const char* name : {"BLOCK_CONTROL_OBJECT", "LAYER_CONTROL_OBJECT", "STYLE_CONTROL_OBJECT",
                           "LINETYPE_CONTROL_OBJECT", "VIEW_CONTROL_OBJECT", "UCS_CONTROL_OBJECT",
                           "VPORT_CONTROL_OBJECT", "APPID_CONTROL_OBJECT", "DIMSTYLE_CONTROL_OBJECT"})
    h(name);
  // Absent from R2004 on; reading it there would take the ACAD_GROUP dictionary's handle in its
  // place.
  if (r13_15()) h("VIEWPORT_ENTITY_HEADER_CONTROL_OBJECT");
  h("DICTIONARY_ACAD_GROUP");
  h("DICTIONARY_ACAD_MLINESTYLE");
  h("DICTIONARY_NAMED_OBJECTS");
  if (at_least(DwgVersion::r2000)) {
    bs("$TSTACKALIGN");
    bs("$TSTACKSIZE");
    tv("$HYPERLINKBASE");
    tv("$STYLESHEET");
    h("DICTIONARY_LAYOUTS");
    h("DICTIONARY_PLOTSETTINGS");
    h("DICTIONARY_PLOTSTYLES");
  }
  if (at_least(DwgVersion::r2004)) {
    h("DICTIONARY_MATERIALS");
    h("DICTIONARY_COLORS");
  }
  if (at_least(DwgVersion::r2007)) {
    h("DICTIONARY_VISUALSTYLE");
    if (at_least(DwgVersion::r2013)) h("DICTIONARY_UNKNOWN");
  }
  if (at_least(DwgVersion::r2000)) {
    // One number packs eight settings. With flags 0x240, $ENDCAPS is 0x40 >> 5 = 2, $JOINSTYLE is
    // 0, and the set bit 0x200 makes $LWDISPLAY 0.
    const int32_t flags = d_.bl();
    // Five bits hold an index from 0 to 31 and not the line weight itself, hence a name other than
    // $CELWEIGHT.
    add("$CELWEIGHT_INDEX", DwgHeaderValue::Kind::integer).integer = flags & 0x1F;
    add("$ENDCAPS", DwgHeaderValue::Kind::integer).integer = (flags & 0x60) >> 5;
    add("$JOINSTYLE", DwgHeaderValue::Kind::integer).integer = (flags & 0x180) >> 7;
    // This bit and the next are stored inverted: set means off.
    add("$LWDISPLAY", DwgHeaderValue::Kind::integer).integer = (flags & 0x200) ? 0 : 1;
    add("$XEDIT", DwgHeaderValue::Kind::integer).integer = (flags & 0x400) ? 0 : 1;
    add("$EXTNAMES", DwgHeaderValue::Kind::integer).integer = (flags & 0x800) ? 1 : 0;
    add("$PSTYLEMODE", DwgHeaderValue::Kind::integer).integer = (flags & 0x2000) ? 1 : 0;
    add("$OLESTARTUP", DwgHeaderValue::Kind::integer).integer = (flags & 0x4000) ? 1 : 0;
    bs("$INSUNITS");
    bs("$CEPSNTYPE");
    // back() is $CEPSNTYPE only because bs() has just appended it; no other add() may come
    // between. The handle is present in the data for type 3 alone.
    if (vars_.values.back().second.integer == 3) h("$CPSNID");
    tv("$FINGERPRINTGUID");
    tv("$VERSIONGUID");
  }
  if (at_least(DwgVersion::r2004)) {
    for (const char* name : {"$SORTENTS", "$INDEXCTL", "$HIDETEXT", "$XCLIPFRAME", "$DIMASSOC", "$HALOGAP"}) rc(name);
    bs("$OBSCOLOR");
    bs("$INTERSECTIONCOLOR");
    rc("$OBSLTYPE");
    rc("$INTERSECTIONDISPLAY");
    tv("$PROJECTNAME");
  }
  for (const char* name : {"PAPER_SPACE", "MODEL_SPACE", "LTYPE_BYLAYER", "LTYPE_BYBLOCK", "LTYPE_CONTINUOUS"})
    h(name);
}

// Called for R2007 and later only, so the handles here come from the handle stream, and their
// place among the other reads is free as long as their own order stays.
void HeaderDecoder::r2007_settings() {
  b("$CAMERADISPLAY");
  skip_bl(2);
  skip_bd(1);
  for (const char* name : {"$STEPSPERSEC", "$STEPSIZE", "$3DDWFPREC", "$LENSLENGTH", "$CAMERAHEIGHT"}) bd(name);
  rc("$SOLIDHIST");
  rc("$SHOWHIST");
  for (const char* name : {"$PSOLWIDTH", "$PSOLHEIGHT", "$LOFTANG1", "$LOFTANG2", "$LOFTMAG1", "$LOFTMAG2"}) bd(name);
  bs("$LOFTPARAM");
  rc("$LOFTNORMALS");
  bd("$LATITUDE");
  bd("$LONGITUDE");
  bd("$NORTHDIRECTION");
  bl("$TIMEZONE");
  for (const char* name : {"$LIGHTGLYPHDISPLAY", "$TILEMODELIGHTSYNCH", "$DWFFRAME", "$DGNFRAME"}) rc(name);
  d_.b();
  cmc("$INTERFERECOLOR");
  h("$INTERFEREOBJVS");
  h("$INTERFEREVPVS");
  h("$DRAGVS");
  rc("$CSHADOW");
  bd("$SHADOWPLANELOCATION");
}

}  // namespace

// The index stores positions rather than pointers, so it survives growth of values. The returned
// pointer does not: it is good only while nothing is added.
const DwgHeaderValue* DwgHeaderVars::find(const std::string& name) const {
  auto it = index.find(name);
  return it == index.end() ? nullptr : &values[it->second].second;
}

// Gives 0 for an absent name, for a value of another kind and for a stored handle of 0 alike; use
// find() to tell them apart.
uint64_t DwgHeaderVars::handle(const std::string& name) const {
  const DwgHeaderValue* value = find(name);
  return value != nullptr && value->kind == DwgHeaderValue::Kind::handle ? value->handle : 0;
}

// Works backwards from end_bit: the last bit tells whether there are strings, the 16 bits before
// it give the string stream's size in bits, and the stream ends where that size begins. With
// end_bit 1000 and a size of 200, the flag is bit 999, the size starts at 783 + 200 = 983, and the
// text runs from 783 to 983. The reader's position is moved and not restored.
DwgSubStreams locate_dwg_sub_streams(DwgBits& bits, uint64_t end_bit) {
  DwgSubStreams s;
  // Set before the early returns, so that without strings the result still has the handle stream
  // at end_bit and the main data ending just before the flag bit.
  s.handles_begin = end_bit;
  s.main_end = end_bit == 0 ? 0 : end_bit - 1;
  if (end_bit == 0 || end_bit > bits.end()) return s;
  const uint64_t flag_bit = end_bit - 1;
  bits.set_position(flag_bit);
  if (!bits.b()) return s;
  // The positions are unsigned, so each step back is checked first; going below zero would wrap to
  // a huge position.
  if (flag_bit < 16) return s;
  uint64_t at = flag_bit - 16;
  bits.set_position(at);
  // The cast keeps the value within 0 to 65535, so that the top bit can be tested as a flag.
  uint64_t size = uint16_t(bits.rs());
  if (size & 0x8000) {
    if (at < 16) return s;
    at -= 16;
    bits.set_position(at);
    const uint64_t high = uint16_t(bits.rs());
    // The top bit of the first word says that a second word, stored before it, holds the higher
    // bits. 0x8005 with a second word of 2 gives 5 + (2 << 15) = 65541 bits.
    size = (size & 0x7FFF) | (high << 15);
  }
  if (size > at) return s;  // a string stream cannot start before its data
  s.has_text = true;
  s.text_begin = at - size;
  s.text_end = at;
  s.main_end = s.text_begin;
  return s;
}

bool decode_dwg_header(const DwgSpan& section, DwgVersion version, int32_t maintenance, int32_t code_page,
                       DwgHeaderVars& vars, DwgLog& log) {
  if (!section.present()) {
    log.fail(DwgLog::Error::damaged, std::string(header_section_name) + ": section missing");
    return false;
  }
  DwgBits main(section.data, section.size, version);
  main.set_code_page(code_page);
  if (!main.sentinel(header_start_sentinel)) log.warn(std::string(header_section_name) + ": start sentinel not found");
  // Kept for the CRC, which starts at the size field and not at the data.
  const uint64_t size_at = main.position();
  const uint32_t size = uint32_t(main.rl());
  // A further long stands between size and data in these versions. It has to be passed before
  // data_begin is taken, because the size counts from there.
  if ((version >= DwgVersion::r2010 && maintenance > 3) || version >= DwgVersion::r2018) main.rl();
  const uint64_t data_begin = main.position();
  // The two extra bytes are the CRC's: with 80 bytes left from data_begin on, the largest size
  // accepted is 78.
  if (size > section.size || section.size - data_begin / 8 < uint64_t(size) + 2) {
    log.fail(DwgLog::Error::damaged, std::string(header_section_name) + ": size " + std::to_string(size) +
                                         " does not fit the section");
    return false;
  }
  const uint64_t data_end = data_begin + uint64_t(size) * 8;
  main.set_end(data_end);

  // Copied after the code page and the end are set, so that both copies start out with them.
  DwgBits text = main;
  DwgBits handles = main;
  if (version >= DwgVersion::r2007) {
    const uint32_t size_in_bits = uint32_t(main.rl());
    // The bit count starts at data_begin and so includes the 32 bits of its own field.
    const uint64_t end_bit = data_begin + size_in_bits;
    const uint64_t resume = main.position();
    const DwgSubStreams s = locate_dwg_sub_streams(main, end_bit);
    // The search for the streams has moved the reader; the variables start right after the bit
    // count.
    main.set_position(resume);
    if (s.has_text) {
      text.set_position(s.text_begin);
      text.set_end(s.text_end);
    } else {
      text.set_end(text.position());  // no strings: every text reads empty
    }
    main.set_text_stream(&text);
    handles.set_position(s.handles_begin);
  }
  // Both branches are lvalues of one type, so the decoder gets the reader itself and not a copy,
  // and damaged() below sees what its reads ran into.
  HeaderDecoder decoder(main, version >= DwgVersion::r2007 ? handles : main, version, vars);
  decoder.run();
  if (main.damaged() || text.damaged() || handles.damaged())
    log.warn(std::string(header_section_name) + ": data damaged, values after bit " + std::to_string(main.position()) +
             " may be missing");

  // The CRC covers the size field and the data; the end sentinel follows it.
  const size_t crc_at = size_t(data_end / 8);
  // Needs room for the 2 CRC bytes and the 16 of the sentinel: with crc_at at 200, the section
  // must have at least 218. The size check above asked for the CRC alone, so a section without its
  // full sentinel still gets this far and is decoded.
  if (crc_at + 2 + 16 <= section.size) {
    const uint16_t crc = dwg_crc8(0xC0C1, section.data + size_at / 8, crc_at - size_at / 8);
    // Stored low byte first: 0x34 0x12 is 0x1234.
    const uint16_t stored = uint16_t(section.data[crc_at] | (section.data[crc_at + 1] << 8));
    if (crc != stored) log.warn(std::string(header_section_name) + ": CRC mismatch");
    if (std::memcmp(section.data + crc_at + 2, header_end_sentinel, 16) != 0)
      log.warn(std::string(header_section_name) + ": end sentinel not found");
  } else {
    log.warn(std::string(header_section_name) + ": cut short before its CRC");
  }
  return true;
}

}  // namespace dwgkit
