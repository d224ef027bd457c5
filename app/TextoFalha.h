#pragma once
// What the operator reads of a failure. The client library's text is
// English and technical: a database error is told by its cause, in a
// sentence of this program's own, and its text is left to the run log.
#include <exception>
#include <string>

std::string TextoFalha(const std::exception& erro);
