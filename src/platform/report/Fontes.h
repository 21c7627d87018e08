#pragma once

namespace rel {

// Report designs name Windows fonts; their metric-compatible Liberation
// families take their place so that every text keeps its width. Runs once.
void PrepararFontes();

} // namespace rel
