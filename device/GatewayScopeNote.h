#pragma once
// The long note on the database scoping of the GTW7's PLCs: its own database
// and remote points, the controller behind the SPI bridge and the numbers each
// is reached by. The object API viewer and the output-assignment dialog show it.

void ShowGatewayScopeNote();
