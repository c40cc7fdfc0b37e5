#pragma once
// Placeholder: the 14 5-Tone signalling standards (DefaultToneLength, StandardInfoText).
