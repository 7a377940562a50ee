#pragma once
// The window's side of the server key questions: the question box with
// "OK" and "Abbrechen", and the message box for a refused key.
#include "office/sftptransfer.h"

SftpServerKeyQuestions AskingServerKeyQuestions();
