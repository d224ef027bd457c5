#pragma once
// A database failure this program can explain in its own words: Explicacao()
// is what the operator reads, what() the full text with the client's, for
// the log.
#include <string>

#include "db/firebird/ErroBanco.h"

class ErroBancoExplicado : public ErroBanco {
public:
    ErroBancoExplicado(const std::string& explicacao, const ErroBanco& causa)
        : ErroBanco(explicacao + "\r" + causa.what(), causa.Tipo()), explicacao_(explicacao)
    {
    }

    const std::string& Explicacao() const noexcept { return explicacao_; }

private:
    std::string explicacao_;
};
