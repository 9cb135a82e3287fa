// Giving freed memory back to the system. The C library keeps what a large
// message body freed in its heaps (one per thread that parsed or built it)
// and the program's resident size stays as high as the largest message
// read; a trim once the reading pane is still hands it back.
#pragma once

namespace vardelin::app {

// At most two heaps: the C library gives each new thread a heap of its own,
// and each keeps the freed pages of the large bodies its thread parsed, so
// the resident size grows with the number of workers that ever ran (by tens
// of megabytes). From main, before any thread starts.
void yigin_ayari();

// Trims the heaps once the main loop has nothing else to do; calls made
// before that trim share it.
void bellegi_birak();

}  // namespace vardelin::app
