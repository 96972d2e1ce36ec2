#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "addin/company/smCompany.h"
#include "base/Text.h"

namespace sumora::host {
class AddinProcess;
}

namespace sumora::company {

// Error numbers of the registry as a keyed collection, as the host's own
// collections raise them (with base::kErrInvalidProcedureCall for a name that
// is not present).
inline constexpr std::uint32_t kErrSubscriptOutOfRange = 9;
inline constexpr std::uint32_t kErrKeyInUse = 457;

// The file that keeps the registry between runs, in the settings folder.
inline constexpr std::string_view kCompaniesFileName = "companies.xml";

// The registry of configured companies: one per add-in process (in
// AddinProcess::companies), keyed by company name compared without regard to
// letter case, in the order the companies were added. It owns the companies;
// a caller that keeps one beyond a call copies its shared_ptr.
class smCompanies {
 public:
  using Companies = std::vector<std::shared_ptr<smCompany>>;

  explicit smCompanies(host::AddinProcess& process);

  void Clear();
  // Creates an empty company under the key `name` (its Name is not set).
  const std::shared_ptr<smCompany>& Add(std::string_view name);
  // Whether Item would succeed.
  bool ItemExists(std::string_view name) const;
  bool ItemExists(std::size_t position) const;
  // By name (any letter case) or 1-based position; raises AppError when absent.
  const std::shared_ptr<smCompany>& Item(std::string_view name) const;
  const std::shared_ptr<smCompany>& Item(std::size_t position) const;
  std::size_t Count() const { return companies_.size(); }
  // Enumeration in registry order.
  Companies::const_iterator begin() const { return companies_.begin(); }
  Companies::const_iterator end() const { return companies_.end(); }
  // Adds a company under its CollectionKey; returns the new Count. Raises
  // AppError kErrKeyInUse when a company of that name is present.
  std::size_t AddObject(std::shared_ptr<smCompany> company);
  // Raises AppError when absent.
  void Remove(std::string_view name);
  void Remove(std::size_t position);

  // Writes companies.xml in the settings folder: one line of
  // "<Companies><Company>..</Company>..</Companies>" and CR LF, UTF-8. The file
  // is replaced all at once, so a failed save leaves the old list intact.
  // Raises AppError when it cannot be written.
  void Save() const;
  // The text Save writes.
  std::string ToXML() const;
  // Adds the companies of companies.xml (each loading its budget). A missing or
  // malformed file adds nothing; a company whose name is already present is
  // skipped, with an entry in the diagnostic log.
  void Load();
  // Load from the text of a companies file.
  void LoadXml(std::string_view xml);

  std::filesystem::path FilePath() const;

 private:
  void Reindex();
  void SkipDuplicate(const smCompany& company);

  host::AddinProcess& process_;
  Companies companies_;
  std::vector<std::string> keys_;  // the key each company was added under
  std::unordered_map<std::string, std::size_t, base::CaseInsensitiveHash,
                     base::CaseInsensitiveEqual>
      positions_;  // key -> index into companies_
};

// The process's registry, created empty on first use.
smCompanies& ProcessCompanies(host::AddinProcess& process);

// The once-per-process start of the add-in's company data: the first call
// creates the settings folders and loads the registry from companies.xml (and
// with it every company's budget); later calls do nothing.
void InitializeOnce(host::AddinProcess& process);

}  // namespace sumora::company
