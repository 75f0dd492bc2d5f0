#pragma once
// The pure pieces of the plant boxes' report entries (plc/PlantInstructions.cpp).

// Hours run as whole hours, minutes and seconds (the fraction's seconds truncated).
struct HoursMinutesSeconds {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};
HoursMinutesSeconds SplitHours(float hours);

// The stage count an ALTER_PARALL box draws from its first register's value:
// truncated, within the instruction's 2..8 stages.
int AlterStageCount(float registerValue);
