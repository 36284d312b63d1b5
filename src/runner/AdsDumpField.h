#pragma once

// Adds the field "ad" to the script's dump: whether the video overlay shows, the seconds left
// of its countdown, whether a video is loaded and whether the banner shows. Once per run (engine
// context).
void AddAdsDumpField();
