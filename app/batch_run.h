#pragma once
// A batch job: a start that is to write files and end (an image save, a
// print or PDF, a hidden run). It never hands its arguments to a running copy
// and never takes another's: it runs as a copy of its own in a private work
// folder, answers every question itself when nobody can see it, and ends
// with an exit code that says whether every output was written.
#include <cstdint>
#include <string>

#include "app/command_args.h"

// 1 when an argument asks for output or a hidden run: "/h", "/h0", "/pdf..",
// a print switch ("/p" with its letters, "/pr="), or an image save ("/s",
// "/s=", "/sf=", "/out=").
int32_t is_batch_job(const ArgList& list);
// Whether this start is a batch job, decided at entry.
// 1 when the command line asks for a hidden run ("/h" or "/h0"): nobody is
// there to answer a box, display or not.
int32_t names_hidden_switch(const ArgList& list);
int32_t batch_job();
void set_batch_job(int32_t flag);

// Makes a new folder inside the work folder the work folder of this run, with
// the work folder's sub-folders and copies of its settings files and of the
// main and user ini files, so that nothing this run writes meets another
// run's files. 1 when done, 0 (the shared folder kept) when it cannot be
// made.
int32_t use_private_work_folder();
// At the end of the run: the private folder is removed (a trace written in
// it is kept in the work folder as "ctrace-" + the folder's name).
void remove_private_work_folder();
const std::string& private_work_folder();

// 1 when nobody can answer a question: a batch job hidden, or on the
// off-screen platform (no display).
int32_t unattended_run();
// From now on, every message box and modal dialog of an unattended run
// answers at once (its default button; Cancel for dialogs) and writes its
// text to standard error and the trace file.
void answer_questions_unattended();

// A refusal of the run itself (a file argument that names nothing, a
// malformed switch): the text as the box would show it, written as one line
// to standard error and the trace; the run's exit code becomes a failure.
void report_batch_failure(const std::string& text, const std::string& caption);
// "Could not open file <path>." as the open says it.
std::string could_not_open_text(const std::string& path);
// A file argument of a batch job that names no file: "Could not open file"
// with the name, as the open would say it; the run fails.
void refuse_missing_file(const std::string& name);
// A batch job without a file to read has nothing to write: it says so and
// ends with a failure.
void end_batch_job_without_files();
// Before the exit of a failed unattended run: when nothing said why, one
// line that does.
void explain_failed_run();
