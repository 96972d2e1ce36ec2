#include "addin/company/smCompanies.h"

#include <pugixml.hpp>

#include "addin/host/AddinProcess.h"
#include "addin/host/modGeneral.h"
#include "base/AppError.h"
#include "base/Files.h"

namespace sumora::company {
namespace {

constexpr std::string_view kSource = "Sumora:smCompanies";

[[noreturn]] void NotPresent() {
  throw base::AppError(base::kErrInvalidProcedureCall, std::string(kSource),
                       "Invalid procedure call or argument");
}

[[noreturn]] void OutOfRange() {
  throw base::AppError(kErrSubscriptOutOfRange, std::string(kSource), "Subscript out of range");
}

[[noreturn]] void KeyInUse() {
  throw base::AppError(kErrKeyInUse, std::string(kSource),
                       "This key is already associated with an element of this collection");
}

}  // namespace

smCompanies::smCompanies(host::AddinProcess& process) : process_(process) {}

void smCompanies::Clear() {
  companies_.clear();
  keys_.clear();
  positions_.clear();
}

const std::shared_ptr<smCompany>& smCompanies::Add(std::string_view name) {
  if (positions_.contains(name)) KeyInUse();
  positions_.emplace(std::string(name), companies_.size());
  keys_.emplace_back(name);
  companies_.push_back(std::make_shared<smCompany>(process_));
  return companies_.back();
}

bool smCompanies::ItemExists(std::string_view name) const {
  return positions_.contains(name);
}

bool smCompanies::ItemExists(std::size_t position) const {
  return position >= 1 && position <= companies_.size();
}

const std::shared_ptr<smCompany>& smCompanies::Item(std::string_view name) const {
  auto found = positions_.find(name);
  if (found == positions_.end()) NotPresent();
  return companies_[found->second];
}

const std::shared_ptr<smCompany>& smCompanies::Item(std::size_t position) const {
  if (!ItemExists(position)) OutOfRange();
  return companies_[position - 1];
}

std::size_t smCompanies::AddObject(std::shared_ptr<smCompany> company) {
  if (!company) NotPresent();
  const std::string& key = company->CollectionKey();
  if (positions_.contains(key)) KeyInUse();
  positions_.emplace(key, companies_.size());
  keys_.push_back(key);
  companies_.push_back(std::move(company));
  return companies_.size();
}

void smCompanies::Remove(std::string_view name) {
  auto found = positions_.find(name);
  if (found == positions_.end()) NotPresent();
  Remove(found->second + 1);
}

void smCompanies::Remove(std::size_t position) {
  if (!ItemExists(position)) OutOfRange();
  companies_.erase(companies_.begin() + static_cast<std::ptrdiff_t>(position - 1));
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(position - 1));
  Reindex();
}

void smCompanies::Reindex() {
  positions_.clear();
  for (std::size_t i = 0; i < keys_.size(); ++i) positions_.emplace(keys_[i], i);
}

std::filesystem::path smCompanies::FilePath() const {
  return std::filesystem::path(host::SettingsFolder(process_.DataFolder())) / kCompaniesFileName;
}

std::string smCompanies::ToXML() const {
  std::string text = "<Companies>";
  for (const auto& company : companies_) text += company->ToXML();
  return text + "</Companies>\r\n";
}

void smCompanies::Save() const {
  base::WriteFileAtomically(FilePath(), ToXML());
}

void smCompanies::Load() {
  std::string xml;
  try {
    xml = base::ReadWholeFile(FilePath());
  } catch (const base::AppError&) {
    return;  // no file yet: nothing configured
  }
  LoadXml(xml);
}

void smCompanies::LoadXml(std::string_view xml) {
  pugi::xml_document document;
  if (!document.load_buffer(xml.data(), xml.size())) return;
  // The document element, so that a declaration or a comment before it does
  // not hide the companies (and the next save does not then wipe them).
  pugi::xml_node root = document.document_element();
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    if (!child.first_child() || base::ToUpperAscii(child.name()) != "COMPANY") continue;
    auto company = std::make_shared<smCompany>(process_);
    company->FromDOM(child);
    if (ItemExists(company->CollectionKey())) {
      SkipDuplicate(*company);
      continue;
    }
    AddObject(std::move(company));
  }
}

// A second company of the same name cannot be keyed; it is left out (and so
// dropped at the next save) while the companies after it still load.
void smCompanies::SkipDuplicate(const smCompany& company) {
  try {
    process_.Log().WriteLine(true, "companies.xml: skipped the company '" + company.Name() +
                                       "': a company of the same name is already configured.");
  } catch (const base::AppError&) {
    // The log reports nothing of its own failures.
  }
}

smCompanies& ProcessCompanies(host::AddinProcess& process) {
  if (!process.companies) process.companies = std::make_shared<smCompanies>(process);
  return *process.companies;
}

void InitializeOnce(host::AddinProcess& process) {
  if (process.initialized) return;
  process.initialized = true;
  host::EnsureSettingsFolders(process.DataFolder());
  ProcessCompanies(process).Load();
}

}  // namespace sumora::company
