// The Font dialog's sample: the font made from a face of the shared list and a size entry,
// and the centred "ABCabc123" painted in it.
#pragma once
#include <cstdint>
#include <string>

class zDisplay;
class zFont;

// The face's pitch, family and character set come from the font catalogue (0 when unknown);
// the height is the size entry's points at the display's vertical resolution.
zFont* makeSampleFont(const zDisplay& display, const std::string& face, int32_t sizeEntry, bool bold, bool italic,
                      bool underline);
// Draws the sample in the display's current font, centred in a pane of that size; a sample
// wider than the pane starts at its left edge.
void paintFontSample(zDisplay& display, int32_t paneWidth, int32_t paneHeight);
