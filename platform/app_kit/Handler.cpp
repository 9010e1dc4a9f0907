#include "Handler.h"

BHandler::BHandler(const char* name) : m_name(name != nullptr ? name : "") {}

BHandler::~BHandler() = default;

void BHandler::MessageReceived(BMessage*) {}
