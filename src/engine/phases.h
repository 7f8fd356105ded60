// The values of `phase`, the one integer the story engine runs on. 1 to 10 are the
// steps of a page in the order a page plays them; the idle call runs them. The
// others belong to the logo, the opening, the title and the ending, which Timer1
// and the title controls drive.
#pragma once

namespace kiri {

constexpr int phIdle = 0;        // free play: the player's action picks the next page
constexpr int phSceneOut = 1;    // the old scene wipes to black, then the new one loads
constexpr int phSceneIn = 2;     // the new scene wipes in
constexpr int phPortraitIn = 3;  // the scene with the portrait over it wipes in
constexpr int phSound = 4;       // the page's effect starts
constexpr int phMusic = 5;       // the music changes or stops
constexpr int phSpeaker = 6;     // the strip is cleared and the speaker's tag drawn
constexpr int phVoice = 7;       // the page's voice starts
constexpr int phTyping = 8;      // the text is typed, two bytes a step
constexpr int phShowAll = 9;     // the text is drawn whole (a click during typing)
constexpr int phWaitClick = 10;  // the wait icon blinks until the player clicks
constexpr int phLogo = 19;
constexpr int phOpening = 20;
constexpr int phTitle = 21;
constexpr int phEnding = 25;
constexpr int phEndingDone = 100;  // a click on the final picture closes the window

constexpr bool isPageStep(int phase) {
    return phase >= phSceneOut && phase <= phWaitClick;
}

}  // namespace kiri
