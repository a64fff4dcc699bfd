#pragma once

#include "engine/media/Picture.h"

// The Earth as seen from straight above (lat, lon) in degrees, for the cards of places too big
// for a pin (continents, oceans, islands): an equirectangular map drawn on a lit sphere, seen
// through a round window, `zoom` times the whole globe's size (1: the whole globe). size x size.
engine::Picture globeView(const engine::Picture& map, double lat, double lon, double zoom,
                          int size);
