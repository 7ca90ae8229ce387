#pragma once

class RoadDriver;

// The road's parts, in the order a new user goes; each appends its steps to the driver.
// The first start, the company, its places, works and profiles, hazards and their estimates.
void addSetupSteps(RoadDriver& road);

// The second start on the same folder: the login with the password set on the road, the company.
void addRestartSteps(RoadDriver& road);
// A risk-reducing action and a nonconformity, an employee with tasks, the estimation and summary.
void addAssessSteps(RoadDriver& road);
// The profile's estimation and summary; its workstation card previewed, printed and saved.
void addCardSteps(RoadDriver& road);
// A manual archive and its restore; the export of the company.
void addArchiveSteps(RoadDriver& road);
// The import into a second fresh program folder, the same card there, and its closing.
void addSecondFolderSteps(RoadDriver& road);
