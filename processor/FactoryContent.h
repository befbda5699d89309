#pragma once

#include <juce_core/juce_core.h>

// The four factory banks embedded in the plug-in and their installed copies in the library's
// "Factory" folder. Message thread (construction and the library page).

// The bytes of an embedded resource ("Kovra_Bank_A_kvb" .. "Kovra_Bank_D_kvb") and their
// count; null and 0 for an unknown identifier.
const void* getEmbeddedResource (const char* identifier, int& size);
// The resource's file name ("Kovra_Bank_A.kvb"); null for an unknown identifier.
const char* getEmbeddedResourceFileName (const char* identifier);

// Makes sure the factory banks are in the library's "Factory" folder. Once per user: the
// files of older factory content move to "Backup/Old Factory", and installed banks that differ
// from the embedded ones are replaced, each only after its copy in "Backup/Factory <today>"
// has been written and read back (today as "%Y-%m-%d"). A bank that could not be backed up or
// replaced is left as it is and tried again at the next start.
void installFactoryContent (const juce::String& today);
void installFactoryContent();

// The embedded bytes an installed factory bank file stands for ("Factory"/"Kovra Bank A.kvb"
// .. D, exactly so named), else null and size 0.
const void* findFactoryBank (const juce::File& file, int& size);
bool isFactoryBankFile (const juce::File& file);
// Rewrites an installed factory bank from its embedded bytes; false for any other file or
// when the write fails.
bool restoreFactoryBankFile (const juce::File& file);
