// Built-in defaults of every run parameter and the constant tables. Despite its
// name ReadData reads no file: it only assigns the built-in values.
#pragma once

// Sets every default and fills the constant tables. Called once at start-up.
void ReadData();
// The user-settable parameters, the fixed genome sizes and the trait table.
void NoFileSetDefaults();
// Mutation chance per gene in units of 1/10000, from the mutation rate given.
int MutationFactorFor(double mutationRate);
// The camera of the 3-D view as a run starts: also what Home goes back to.
void SetCameraDefaults();
