#pragma once
// The selections with which the phases take their pending sources. The
// count of what is pending reads them too, so it counts by the phases' own
// conditions and follows them when they change.
extern const char* const kNotasPendentesFase5;
extern const char* const kDuplicatasPendentesFase6;
extern const char* const kAcertosPendentesFase7;
extern const char* const kComissoesBloqueadasFase3;  // blocked, not yet reversed
extern const char* const kNotasMarcadasFase9;        // advanced commission to take back
