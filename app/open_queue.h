#pragma once
// The open queue and the batch list: files are never opened by the code that
// names them; they are queued and opened one per tick of the view's timer 3335.
#include <cstdint>
#include <string>
#include <vector>

// Queues a file; its slot, or -1 when it cannot be queued.
int32_t add_to_open_queue(const std::string& path, int32_t flag);
int32_t add_to_batch_list(const std::string& path);
void open_next_queued_file();
void run_next_batch_file();
// The paths waiting to be opened, oldest first.
std::vector<std::string> queued_files();
void clear_open_queue();
