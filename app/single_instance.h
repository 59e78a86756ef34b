#pragma once
// One copy of the program per program folder. The first start takes the
// instance lock (held for the life of the process) and listens for hand-overs
// on a user-only local socket; a later start with arguments records them in
// section "Queue" of the user ini, sends count x 256 + 77 with its argument
// list and working folder, waits for the answer and ends. A batch job
// (batch_run.h) neither takes the lock nor listens: it runs beside any copy.
#include <cstdint>
#include <string>

#include "app/command_args.h"

// The "/2" flag: this start uses the second set of names and ini files.
int32_t second_copy_flag();
void set_second_copy_flag(int32_t flag);

// The instance name of a program folder: every "/" replaced by "x".
std::string instance_name_of(const std::string& program_dir);

// CD mode: "/CD" (any case) among the arguments, or a program folder on a
// CD-ROM drive, with the temporary work folder set up; cached once set.
int32_t is_cd_mode(const ArgList& list);
// CD mode off again, as before the first start asked (a new session in the
// same process, as the tests start one).
void reset_cd_mode();
// The system's temporary folder + "t/" with "xref" and "~z" inside and a
// writable copy of the program's vistrane.ini, made the work folder and the
// main ini; 1 when ready.
int32_t setup_cd_work_folder();
// Copies name from the program folder into the CD work folder (over an
// existing copy, made writable); 1 on success.
int32_t copy_ini_to_temp(const std::string& name);
// CD mode's names: "vistrane" or "vistrane2"; both ini paths become the
// current main ini's folder + "vistrane.ini" ("vistrane2.ini"). Returns the
// user-path check; already_running is set when another copy holds the name.
int32_t claim_instance_cd(const ArgList& list, bool& already_running);

// Takes the instance lock of the name; false (and already_running) when
// another live process holds it. The lock is kept until release_instance.
bool claim_instance(const std::string& name, bool& already_running);
void release_instance();
// The lock file and the socket of an instance name, in the user's runtime
// folder.
std::string instance_lock_path(const std::string& name);
std::string instance_socket_path(const std::string& name);

// The later start's side: the next hand-over number (key "count" of
// [Queue] read, increased and written under a short lock), 0 when the user
// ini cannot be locked.
int32_t take_handover_number();
// Sends value, the working folder and arguments 1.. of list to the running
// copy and waits for its answer; 1 when it answered that it ran them.
int32_t send_handover(const std::string& name, int32_t value, const std::string& cwd, const ArgList& list);
// Entry of a later start: records and sends its arguments (nothing happens
// without arguments or without a user folder); returns 0.
int32_t hand_over_to_running_copy(const ArgList& list, int32_t user_path_ok);

// The running copy's side: listens on the instance's socket (user-only).
bool start_handover_server(const std::string& name);
// How long a peer may take to send its whole hand-over before it is
// dropped (10 s; tests shorten it).
void set_handover_peer_timeout(int32_t ms);
void stop_handover_server();
// Hand-overs received are only recorded; the pumps run them here (raising
// the frame first) and answer the later start. Returns how many ran.
int32_t serve_handovers();
bool handover_pending();

// Runs a handed-over command line as if typed on this copy's command line.
void run_remote_command_line(const std::string& text);
// The same for an argument list (element 0 "main.exe"); relative file names
// are taken against cwd, the later start's working folder.
void run_remote_arguments(ArgList& list, const std::string& cwd);
// 1 once after a hand-over was run, else 0.
int32_t take_remote_command_flag();

// The program entry: decides the instance and ini files, then runs the
// program or hands the arguments over. Returns the process's exit code.
int vistrane_entry(int argc, char** argv);
