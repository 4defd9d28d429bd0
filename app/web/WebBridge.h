#pragma once
// The calls into the page (WebBridge.js): sound, fullscreen, links, the persistent storage and
// the screen's safe area.
extern "C" {
// Makes the Web Audio context (it starts suspended until the player's first tap); its sample rate,
// or 0 without Web Audio.
int dh_audio_open(void);
// Seconds of sound scheduled and not yet played.
double dh_audio_queued_seconds(void);
void dh_audio_queue(const float* interleavedStereo, int frames);

void dh_page_fullscreen(int on);
int dh_page_is_fullscreen(void);
void dh_page_open_url(const char* url);
// The start failed: the page shows the message instead of the canvas.
void dh_page_fatal(const char* message);
// The page address's query parameter `name` into `out` (of `size` bytes): its length, or -1 when
// the address does not have it.
int dh_page_query(const char* name, char* out, int size);
// The safe area's insets (left, right, bottom, top) in CSS pixels: notches and rounded corners.
void dh_page_safe_insets(float* insets);

// Copies the save directory to the browser's storage now (one transaction; a copy still running
// is followed by one more).
void dh_storage_flush(void);
}
