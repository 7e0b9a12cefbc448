#pragma once
// The product steps' screens as the main window's step table knows them:
// StepsScreensRegister (once, at start-up, before the main window is made)
// puts each built step's controller in the place of its empty one.

void StepsScreensRegister();
