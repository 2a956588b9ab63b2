#pragma once

// The benchmark's sections; each prints its figures.

void PauseCost();
void AnswerLatency(int questions);
void Flood(int messages, int participants);
void HostilePieces();
void LinkComparison(int questions);
void ServiceCost();
void LeaderboardCost();
