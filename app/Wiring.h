#pragma once

// Connects the layers that cannot name each other: fills the screen manager's show table and the command
// table with the screens' handlers, and gives the adverts, the message box and the unlock table what they
// call in the screens above them. Runs before the scene is made.
void WireApp();
