#pragma once
// Opening a document by its file type: every way of opening a file (the Open
// dialog, the open queue, the command line, a second start, the recently used
// files, the reload of a swapped-out drawing) ends in open_document_file,
// which picks the reader by extension, lets external translators of
// "TRANS.INI" turn foreign files into readable ones, adds the session entry
// and runs the reader.
#include <cstdint>
#include <string>
#include <vector>

// 0 when the reader reported success (or the open stopped early), else the
// reader's status.
int32_t open_document_file(const std::string& path);
// 1 when the last open_document_file refused its file (missing, a kind or
// version not read, a conversion or reader that failed, a full session list);
// an open that stopped early because another takes over (an archive) is no
// refusal.
int32_t last_open_refused();
// A reader that drew its file but stopped short of its end (a plot cut in
// the middle of a command) says so here after its own message; the last
// open_document_file then counts as incomplete.
void note_open_incomplete();
int32_t last_open_incomplete();
// 1 when the last open_document_file was an archive that queued the drawings
// inside it: they open (and are printed or saved) one by one after it, the
// archive itself being no document.
int32_t last_open_handed_over();
// Opens the path in string slot 1 (and 2).
int32_t reopen_document();
// The kinds that need converting first (zip, shapefile, DWF, translated
// kinds): 1 go on, 0 stop. dwf is set when a DWF was converted.
int32_t prepare_open(std::string& path, int32_t& dwf);
// Adds the open in progress to the session list as its own drawing: 1 added
// (position becomes the new current position), 0 the list is full.
int32_t add_opened_to_session(int32_t& position);
int32_t load_by_type(const std::string& path, int32_t position, int32_t dwf, int32_t audit);
// The plot reader's status: 0 when a sheet was read.
int32_t open_plot_file(const std::string& path);
void open_raster_file(const std::string& path, double rotation);
void load_raster_into_drawing(const std::string& path, int32_t value, int32_t images, double rotation);
// The drawing of a mark-up edit file: plan_dwg.vtm gives plan.dwg; "" for a
// name without "_".
std::string drawing_of_markup_file(const std::string& markup_path);
// The path without its extension.
std::string path_without_extension(const std::string& path);

// The layer-states switch of the command line: "/AL" sets 1 (the next DWG/DXF
// read only), "/AL1" sets 3 (every read).
void set_layer_states_switch(int32_t value);
int32_t layer_states_switch();
// The insert-images flag: a raster is added to the current drawing.
void set_insert_images(int32_t flag);
// The folder of the last file opened.
const std::string& last_open_folder();

// ---- "TRANS.INI" of the program folder ----
std::string trans_ini_path();
// Code of the type word that section "Map" gives the extension; -1 when none.
int32_t mapped_file_type(const std::string& ext);
// The translation of an extension: new extension, program, parameters and
// flags; 0, or -1 when an entry is missing.
int32_t trans_ini_translator(const std::string& ext, std::string& new_ext, std::string& program,
                             std::string& parameters, int32_t& flags);
// Runs the translator of the path's extension and waits for it: its exit
// code (the output file then becomes the open file's name and the path), or
// -1 when the extension has no complete entry or the program cannot start.
int32_t run_translator(std::string& path);
// The translator's arguments: the parameters split at blanks (double quotes
// keep blanks inside), then "%1" replaced by the input path without its
// extension and "%2" by output_base inside each argument. No shell is used.
std::vector<std::string> translator_arguments(const std::string& parameters, const std::string& input_base,
                                              const std::string& output_base);
// Appends the "Description" filters ("text|*.ext|") to the filter list.
void trans_ini_filters(std::string& filters);
// The translated extensions (section "Extension", first 4 characters).
void load_translated_extensions();
int32_t is_translated_extension(const std::string& ext);
// The output folders of translations made for the open in progress belong
// to its new entry's slot.
void claim_translation_output(int32_t slot);
// Removes the private output folders of finished translations of a closed
// document (its slot), or of all (-1).
void remove_translation_output(int32_t slot);
